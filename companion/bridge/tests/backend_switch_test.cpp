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

}  // namespace
}  // namespace zentalo::bridge
