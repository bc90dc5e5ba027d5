#include "companion/app/start_switches.h"

#include <gtest/gtest.h>

#include <string>

#include "common/phone_link.h"

namespace zentalo::companion {
namespace {

TEST(ReadStartSwitches, LinkSwitchesAndTheStandInsTheEnvironmentAllows) {
  struct Case {
    std::string commandLine;
    const char* simulation;  // ZENTALO_SIMULATION
    LinkSwitch command;
    std::string link;
    std::string file;
    bool fails;
  };
  // What the shell makes of a link that breaks out of its "%1".
  const std::string breakOut =
      "\"C:\\z\\ZentaloPlugin.exe\" /dial \"tel:5550100\" /simtelephone \"\\\\host\\share\\devs.txt\"";
  const Case cases[] = {
      // The first link switch, and /dial's link.
      {"", "1", LinkSwitch::kNone, "", "", false},
      {"/dial \"tel:+1-555-010-0100\"", "", LinkSwitch::kDial, "tel:+1-555-010-0100", "", false},
      {"/DIAL \"callto://+44 20 7946 0000\"", "", LinkSwitch::kDial, "callto://+44 20 7946 0000", "", false},
      {"/dial 5550100  ", "", LinkSwitch::kDial, "5550100", "", false},
      {"/dial", "", LinkSwitch::kDial, "", "", false},
      {"/dial \"\"", "", LinkSwitch::kDial, "", "", false},
      {"/register", "", LinkSwitch::kRegister, "", "", false},
      {"/Unregister", "", LinkSwitch::kUnregister, "", "", false},
      {"/dial /register", "", LinkSwitch::kDial, "/register", "", false},
      {"\"/dial\" tel:1", "", LinkSwitch::kDial, "tel:1", "", false},
      {"/dialx tel:1", "", LinkSwitch::kNone, "", "", false},
      // Everything after /dial is the link, quotes and switches included;
      // only the one pair around the whole of it goes.
      {breakOut, "1", LinkSwitch::kDial, "tel:5550100\" /simtelephone \"\\\\host\\share\\devs.txt", "", false},
      {"/dial \"\" /failhook \"\"", "1", LinkSwitch::kDial, "\" /failhook \"", "", false},
      {"/dial \"tel:1", "1", LinkSwitch::kDial, "\"tel:1", "", false},
      {"/dial \"", "1", LinkSwitch::kDial, "\"", "", false},
      {"/dial tel:1 /failhook", "1", LinkSwitch::kDial, "tel:1 /failhook", "", false},
      // The stand-ins before /dial, as the tests start the companion.
      {"/simtelephone \"f\" /dial tel:1", "1", LinkSwitch::kDial, "tel:1", "f", false},
      {"/simtelephone \"f\" /failhook /dial tel:1", "1", LinkSwitch::kDial, "tel:1", "f", true},
      {"/simtelephone \"C:\\a b\\devices.txt\" /dial 5550100", "1", LinkSwitch::kDial, "5550100", "C:\\a b\\devices.txt",
       false},
      // Only when the environment asks for them.
      {"/simtelephone \"f\" /failhook /dial tel:1", "", LinkSwitch::kDial, "tel:1", "", false},
      {"/simtelephone \"f\" /failhook /dial tel:1", "0", LinkSwitch::kDial, "tel:1", "", false},
      {"/simtelephone \"f\" /failhook /dial tel:1", "1 ", LinkSwitch::kDial, "tel:1", "", false},
      {"ZentaloPlugin.exe /simtelephone d.txt /failhook", "", LinkSwitch::kNone, "", "", false},
      // The device file's word.
      {"\"C:\\z\\ZentaloPlugin.exe\"", "1", LinkSwitch::kNone, "", "", false},
      {"ZentaloPlugin.exe /simtelephone C:\\t\\devices.txt", "1", LinkSwitch::kNone, "", "C:\\t\\devices.txt", false},
      {"ZentaloPlugin.exe /simtelephone \"C:\\my files\\devices.txt\" /other", "1", LinkSwitch::kNone, "",
       "C:\\my files\\devices.txt", false},
      {"ZentaloPlugin.exe /simtelephone  d.txt /other", "1", LinkSwitch::kNone, "", "d.txt", false},
      {"ZentaloPlugin.exe /simtelephone", "1", LinkSwitch::kNone, "", "", false},
      {"ZentaloPlugin.exe /simtelephone ", "1", LinkSwitch::kNone, "", "", false},
      {"ZentaloPlugin.exe x/simtelephone d.txt", "1", LinkSwitch::kNone, "", "", false},
      {"ZentaloPlugin.exe /simtelephoneX d.txt", "1", LinkSwitch::kNone, "", "", false},
      {"/simtelephone \"unterminated path", "1", LinkSwitch::kNone, "", "unterminated path", false},
      {"/simtelephone /dial tel:1", "1", LinkSwitch::kNone, "", "/dial", false},
      // The failing hook only as a word of its own.
      {"ZentaloPlugin.exe /failhook", "1", LinkSwitch::kNone, "", "", true},
      {"ZentaloPlugin.exe /failhook /simtelephone d.txt", "1", LinkSwitch::kNone, "", "d.txt", true},
      {"ZentaloPlugin.exe /simtelephone d.txt\t/failhook", "1", LinkSwitch::kNone, "", "d.txt", true},
      {"ZentaloPlugin.exe /failhook /simtelephone \"C:\\a /failhook\\d.txt\"", "1", LinkSwitch::kNone, "",
       "C:\\a /failhook\\d.txt", true},
      {"ZentaloPlugin.exe /simtelephone \"C:\\a /failhook\\d.txt\"", "1", LinkSwitch::kNone, "",
       "C:\\a /failhook\\d.txt", false},
      {"ZentaloPlugin.exe /failhooks", "1", LinkSwitch::kNone, "", "", false},
      {"ZentaloPlugin.exe x/failhook", "1", LinkSwitch::kNone, "", "", false},
  };
  for (const Case& c : cases) {
    const StartSwitches switches = ReadStartSwitches(c.commandLine, c.simulation);
    const std::string what = c.commandLine + " [" + c.simulation + "]";
    EXPECT_EQ(switches.command, c.command) << what;
    EXPECT_EQ(switches.link, c.link) << what;
    EXPECT_EQ(switches.simulatedTelephoneFile, c.file) << what;
    EXPECT_EQ(switches.hookAlwaysFails, c.fails) << what;
  }
  // And the link that broke out dials nothing.
  EXPECT_EQ(ReadPhoneLink(ReadStartSwitches(breakOut, "1").link).refusal, LinkRefusal::kNotANumber);
}

}  // namespace
}  // namespace zentalo::companion
