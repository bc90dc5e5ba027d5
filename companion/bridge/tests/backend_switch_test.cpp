#include "companion/bridge/backend_switch.h"

#include <gtest/gtest.h>

namespace zentalo::bridge {
namespace {

TEST(BackendSwitch, NamesTheDeviceFileOnlyWhenGiven) {
  struct Case {
    const char* commandLine;
    const char* file;
  };
  const Case cases[] = {
      {"\"C:\\z\\ZentaloPlugin.exe\"", ""},
      {"ZentaloPlugin.exe /simtelephone C:\\t\\devices.txt", "C:\\t\\devices.txt"},
      {"ZentaloPlugin.exe /simtelephone \"C:\\my files\\devices.txt\" /other", "C:\\my files\\devices.txt"},
      {"ZentaloPlugin.exe /simtelephone  d.txt /other", "d.txt"},
      {"ZentaloPlugin.exe /simtelephone", ""},
      {"ZentaloPlugin.exe /simtelephone ", ""},
      {"ZentaloPlugin.exe x/simtelephone d.txt", ""},
      {"ZentaloPlugin.exe /simtelephoneX d.txt", ""},
      {"/simtelephone \"unterminated path", "unterminated path"},
  };
  for (const Case& c : cases) EXPECT_EQ(SimulatedTelephoneFile(c.commandLine), c.file) << c.commandLine;
}

TEST(BackendSwitch, FailingHookOnlyAsAWordOfItsOwn) {
  struct Case {
    const char* commandLine;
    bool fails;
  };
  const Case cases[] = {
      {"ZentaloPlugin.exe", false},
      {"ZentaloPlugin.exe /failhook", true},
      {"ZentaloPlugin.exe /failhook /simtelephone d.txt", true},
      {"ZentaloPlugin.exe /simtelephone d.txt\t/failhook", true},
      {"ZentaloPlugin.exe /simtelephone \"C:\\a /failhook\\d.txt\"", false},  // inside the path
      {"ZentaloPlugin.exe /failhooks", false},
      {"ZentaloPlugin.exe x/failhook", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HookAlwaysFails(c.commandLine), c.fails) << c.commandLine;
  EXPECT_EQ(SimulatedTelephoneFile("ZentaloPlugin.exe /failhook /simtelephone \"C:\\a /failhook\\d.txt\""),
            "C:\\a /failhook\\d.txt");
}

}  // namespace
}  // namespace zentalo::bridge
