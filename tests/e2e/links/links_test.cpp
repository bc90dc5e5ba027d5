// Telephone links with the real companion, keyrelay.dll, the simulated
// telephone and the simulated softphone, whose journal lists every keypad
// press: ZentaloPlugin.exe /dial as the shell starts it for a clicked link.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "common/win/command_channel.h"
#include "common/phone_link.h"
#include "companion/app/link_dial.h"
#include "companion/app/state_line.h"
#include "companion/app/win/link_registration.h"
#include "tests/support/child_process.h"
#include "tests/support/companion_installation.h"
#include "tests/support/message_box_probe.h"
#include "tests/support/simulated_softphone.h"
#include "tests/support/test_files.h"
#include "tests/support/wait.h"

namespace zentalo::testing {
namespace {

using companion::kProgramName;

// The keypad widgets a number presses, as the journal names them.
std::vector<std::string> Keys(const std::string& digits) {
  std::vector<std::string> keys;
  for (char c : digits) {
    const int widget = c == '*' ? 1037 : c == '#' ? 1038 : c == '0' ? 1036 : 1026 + (c - '0');
    keys.push_back(std::to_string(widget));
  }
  return keys;
}

// The simulated softphone and the companion in a folder of its own with
// the telephone plugged in.
class LinkRig {
 public:
  bool Prepare(bool plugged = true) { return (!plugged || installation_.Plug()) && softphone_.Start(journal_); }
  bool Plug() const { return installation_.Plug(); }
  // Started (with `moreArguments`); with the telephone plugged in, until
  // it has been accepted.
  bool StartCompanion(const std::string& moreArguments = std::string()) {
    return installation_.Start(moreArguments) &&
           installation_.log().WaitForCount(FileExists(installation_.DeviceFile()) ? "DeviceAdded" : "ProgramStart");
  }
  // The start-up sequence has opened the gate for DIAL: an empty one dials
  // nothing but is logged once the companion is ready.
  bool WaitUntilReady() {
    return WaitUntil([&] {
      SendCommand(FindCallStatusWindow(), "DIAL");
      return installation_.log().Count("DialNumber") > 0;
    });
  }
  std::vector<std::string> Journal() const { return ReadLines(journal_); }
  bool WaitForPresses(std::size_t count) const { return WaitUntil([&] { return Journal().size() >= count; }); }
  // ZentaloPlugin.exe started again from its folder, as the shell would.
  bool RunAgain(ChildProcess& process, const std::string& arguments) const {
    return process.Start(Companion(), arguments);
  }
  std::string Companion() const { return installation_.File("ZentaloPlugin.exe"); }
  std::string DeviceFile() const { return installation_.DeviceFile(); }
  const CompanionLogReader& log() const { return installation_.log(); }

 private:
  TempFolder folder_;
  std::string journal_ = folder_.path() + "journal.txt";
  SimulatedSoftphone softphone_;
  CompanionInstallation installation_;
};

// The message box `process` shows, not one an earlier process left
// lingering after its answer. Only once shown: under Wine a box still
// being laid out can show its text for a moment and then none.
HWND MessageBoxOf(const ChildProcess& process) {
  for (HWND box = FindWindowExA(nullptr, nullptr, "#32770", kProgramName); box != nullptr;
       box = FindWindowExA(nullptr, box, "#32770", kProgramName)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(box, &owner);
    if (owner == process.processId() && IsWindowVisible(box) && !MessageBoxText(box).empty()) return box;
  }
  return nullptr;
}

// The message box of `process` once it shows; null when none came before
// the process ended.
HWND WaitForBoxOf(ChildProcess& process) {
  HWND box = nullptr;
  WaitUntil([&] {
    box = MessageBoxOf(process);
    return box != nullptr || !process.IsRunning();
  });
  return box;
}

// Answers the message box of `process` as a user would; its text, or
// "<none>" when no box came before the process ended.
std::string AnswerBoxOf(ChildProcess& process, int buttonId = IDOK) {
  HWND box = WaitForBoxOf(process);
  if (box == nullptr) return "<none>";
  const std::string text = MessageBoxText(box);
  AnswerMessageBox(box, buttonId);
  return text;
}

TEST(Links, DialBesideARunningCompanion) {
  LinkRig rig;
  ASSERT_TRUE(rig.Prepare());
  ASSERT_TRUE(rig.StartCompanion());
  ASSERT_TRUE(rig.WaitUntilReady());
  struct Case {
    std::string arguments;
    std::string digits;
  };
  const Case cases[] = {
      {"/dial \"tel:+1-555-010-0100\"", "15550100100"},
      {"/dial \"callto://+44 20 7946 0000\"", "011442079460000"},
      {"/dial 1-800-FLOWERS", "18003569377"},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    ChildProcess dial;
    ASSERT_TRUE(rig.RunAgain(dial, c.arguments));
    DWORD exitCode = 1;
    EXPECT_TRUE(dial.WaitForExit(15000, &exitCode)) << c.arguments;
    EXPECT_EQ(exitCode, 0u);
    for (const std::string& key : Keys(c.digits)) expected.push_back(key);
    EXPECT_TRUE(rig.WaitForPresses(expected.size())) << c.arguments;
    EXPECT_EQ(rig.Journal(), expected) << c.arguments;
  }
  // No second companion's warning came up.
  EXPECT_EQ(FindMessageBox("Warning"), nullptr);
}

TEST(Links, HostileLinksPressNothingAndSaySo) {
  LinkRig rig;
  ASSERT_TRUE(rig.Prepare());
  ASSERT_TRUE(rig.StartCompanion());
  ASSERT_TRUE(rig.WaitUntilReady());
  struct Case {
    std::string arguments;
    LinkRefusal refusal;
  };
  const Case cases[] = {
      {"/dial \"tel:" + std::string(10000, '5') + "\"", LinkRefusal::kTooLong},
      {"/dial \"tel:%00\"", LinkRefusal::kControlCharacter},
      {"/dial \"tel:javascript:alert(1)\"", LinkRefusal::kOtherScheme},
      {"/dial \"callto:5550100&calc.exe\"", LinkRefusal::kNotANumber},
      {"/dial \"callto:555|cmd /c calc\"", LinkRefusal::kPath},
      {"/dial \"callto:\"\"5550100\"\" & calc\"", LinkRefusal::kNotANumber},
      {"/dial \"C:\\windows\\system32\\calc.exe\"", LinkRefusal::kPath},
      {"/dial", LinkRefusal::kEmpty},
  };
  const std::size_t dials = rig.log().Count("DialNumber");
  for (const Case& c : cases) {
    ChildProcess dial;
    ASSERT_TRUE(rig.RunAgain(dial, c.arguments));
    EXPECT_EQ(AnswerBoxOf(dial), LinkRefusalMessage(c.refusal)) << c.arguments.substr(0, 60);
    EXPECT_TRUE(dial.WaitForExit(15000)) << c.arguments.substr(0, 60);
  }
  EXPECT_TRUE(rig.Journal().empty());
  EXPECT_EQ(rig.log().Count("DialNumber"), dials);
}

TEST(Links, AQuoteInALinkAddsNoSwitch) {
  LinkRig rig;
  ASSERT_TRUE(rig.Prepare());
  // The command line the shell makes of `"<folder>\ZentaloPlugin.exe" /dial
  // "%1"` for a link that closes the quote and names a device file that
  // would make the telephone ready at once; no companion runs, and this
  // start has the simulation variable, so only the link reading stands in
  // the way. It is refused before anything of the companion exists.
  const std::string link = "tel:5550100\" /simtelephone \"" + rig.DeviceFile();
  ChildProcess dial;
  ASSERT_TRUE(rig.RunAgain(dial, "/dial \"" + link + "\""));
  EXPECT_EQ(AnswerBoxOf(dial), LinkRefusalMessage(LinkRefusal::kNotANumber));
  EXPECT_TRUE(dial.WaitForExit(15000));
  EXPECT_TRUE(rig.log().Events().empty());
  EXPECT_TRUE(rig.Journal().empty());
}

TEST(Links, AServiceCodeDialsOnlyOnceConfirmed) {
  LinkRig rig;
  ASSERT_TRUE(rig.Prepare());
  {
    // As the first start: "No" ends it before it becomes the companion.
    ChildProcess first;
    ASSERT_TRUE(rig.RunAgain(first, "/dial \"tel:*67 555 0100\""));
    EXPECT_EQ(AnswerBoxOf(first, IDNO), companion::ConfirmationMessage("*675550100"));
    EXPECT_TRUE(first.WaitForExit(15000));
    EXPECT_TRUE(rig.log().Events().empty());
  }
  ASSERT_TRUE(rig.StartCompanion());
  ASSERT_TRUE(rig.WaitUntilReady());
  const std::size_t dials = rig.log().Count("DialNumber");
  {
    // Beside a running companion: nothing is handed on while the question
    // is open, the whole number once it is answered "Yes".
    ChildProcess dial;
    ASSERT_TRUE(rig.RunAgain(dial, "/dial \"tel:*72 1-900-555-0100\""));
    HWND box = WaitForBoxOf(dial);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), companion::ConfirmationMessage("*7219005550100"));
    EXPECT_EQ(rig.log().Count("DialNumber"), dials);
    AnswerMessageBox(box, IDYES);
    EXPECT_TRUE(rig.WaitForPresses(14));
    EXPECT_EQ(rig.Journal(), Keys("*7219005550100"));
    EXPECT_TRUE(dial.WaitForExit(15000));
  }
  {
    ChildProcess dial;
    ASSERT_TRUE(rig.RunAgain(dial, "/dial \"tel:%2331%23 555 0100\""));
    EXPECT_EQ(AnswerBoxOf(dial, IDNO), companion::ConfirmationMessage("#31#5550100"));
    EXPECT_TRUE(dial.WaitForExit(15000));
  }
  EXPECT_EQ(rig.log().Count("DialNumber"), dials + 1);
  EXPECT_EQ(rig.Journal(), Keys("*7219005550100"));
}

TEST(Links, DialAsTheFirstStartOnceTheTelephoneIsReady) {
  LinkRig rig;
  ASSERT_TRUE(rig.Prepare());
  ASSERT_TRUE(rig.StartCompanion(" /dial tel:555-0100;ext=1"));
  // The extension follows after the pause of its comma.
  EXPECT_TRUE(rig.WaitForPresses(8));
  EXPECT_EQ(rig.Journal(), Keys("55501001"));
  EXPECT_EQ(FieldOf(rig.log().LastLineOf("DialNumber"), "dn"), "5550100,1");
}

TEST(Links, DialBesideACompanionWaitingForTheTelephone) {
  LinkRig rig;
  ASSERT_TRUE(rig.Prepare(false));
  ASSERT_TRUE(rig.StartCompanion());
  ChildProcess dial;
  ASSERT_TRUE(rig.RunAgain(dial, "/dial tel:5550100"));
  // The companion drops DIAL until its telephone is ready; the /dial start
  // asks again until it is taken.
  ASSERT_TRUE(rig.Plug());
  EXPECT_TRUE(rig.WaitForPresses(7));
  EXPECT_EQ(rig.Journal(), Keys("5550100"));
  DWORD exitCode = 1;
  EXPECT_TRUE(dial.WaitForExit(15000, &exitCode));
  EXPECT_EQ(exitCode, 0u);
}

// The registry as the shell reads it.
std::string DefaultValue(const std::string& key, const char* name = nullptr) {
  char value[1024] = {};
  DWORD size = sizeof value - 1;
  if (RegGetValueA(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
    return "<missing>";
  }
  return value;
}

bool KeyExists(const std::string& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  RegCloseKey(handle);
  return true;
}

bool RunToEnd(LinkRig& rig, const std::string& arguments) {
  ChildProcess process;
  DWORD exitCode = 1;
  return rig.RunAgain(process, arguments) && process.WaitForExit(15000, &exitCode) && exitCode == 0;
}

TEST(Links, RegisterWritesTheKeysThatUnregisterRemoves) {
  LinkRig rig;
  const std::string classes = companion::kClassesKey;
  const std::string command = "\"" + rig.Companion() + "\" /dial \"%1\"";
  ASSERT_TRUE(RunToEnd(rig, "/register"));
  for (const char* scheme : companion::kLinkSchemes) {
    const std::string key = classes + scheme;
    EXPECT_EQ(DefaultValue(key + "\\shell\\open\\command"), command) << scheme;
    EXPECT_EQ(DefaultValue(key, "URL Protocol"), "") << scheme;
    EXPECT_EQ(DefaultValue(key + "\\DefaultIcon"), "\"" + rig.Companion() + "\",0") << scheme;
    EXPECT_EQ(DefaultValue(std::string(companion::kCapabilitiesKey) + "\\URLAssociations", scheme),
              companion::kLinkProgId);
  }
  EXPECT_EQ(DefaultValue(classes + companion::kLinkProgId + "\\shell\\open\\command"), command);
  EXPECT_EQ(DefaultValue(companion::kRegisteredApplicationsKey, companion::kRegisteredApplicationName),
            companion::kCapabilitiesKey);

  ASSERT_TRUE(RunToEnd(rig, "/unregister"));
  for (const char* scheme : companion::kLinkSchemes) EXPECT_FALSE(KeyExists(classes + scheme)) << scheme;
  EXPECT_FALSE(KeyExists(classes + companion::kLinkProgId));
  EXPECT_FALSE(KeyExists(companion::kCapabilitiesKey));
  EXPECT_EQ(DefaultValue(companion::kRegisteredApplicationsKey, companion::kRegisteredApplicationName), "<missing>");
}

TEST(Links, RegisterAndUnregisterLeaveAnotherProgramsHandler) {
  LinkRig rig;
  const std::string classes = companion::kClassesKey;
  const std::string key = classes + "tel\\shell\\open\\command";
  const std::string other = "\"C:\\Other\\phone.exe\" \"%1\"";
  ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), nullptr, REG_SZ, other.c_str(),
                            static_cast<DWORD>(other.size() + 1)),
            ERROR_SUCCESS);
  ASSERT_TRUE(RunToEnd(rig, "/register"));
  EXPECT_EQ(DefaultValue(key), other);
  EXPECT_EQ(DefaultValue(classes + "tel", "URL Protocol"), "<missing>");
  // The free scheme is taken, and Default apps still offers Zentalo for both.
  EXPECT_EQ(DefaultValue(classes + "callto\\shell\\open\\command"), "\"" + rig.Companion() + "\" /dial \"%1\"");
  for (const char* scheme : companion::kLinkSchemes) {
    EXPECT_EQ(DefaultValue(std::string(companion::kCapabilitiesKey) + "\\URLAssociations", scheme),
              companion::kLinkProgId);
  }

  ASSERT_TRUE(RunToEnd(rig, "/unregister"));
  EXPECT_EQ(DefaultValue(key), other);
  EXPECT_FALSE(KeyExists(classes + "callto"));
  RegDeleteTreeA(HKEY_CURRENT_USER, (classes + "tel").c_str());
  RegDeleteKeyA(HKEY_CURRENT_USER, (classes + "tel").c_str());
}

}  // namespace
}  // namespace zentalo::testing
