// The real Zentalo.exe, copied into a fresh folder (its per-user files land
// beside it) and started there beside a stand-in for the companion's call
// status window that records every command text it receives.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "common/win/command_channel.h"
#include "tests/e2e/channel/hex.h"
#include "tests/support/child_process.h"
#include "tests/support/message_box_probe.h"
#include "tests/support/test_files.h"
#include "tests/support/wait.h"

namespace zentalo::testing {
namespace {

HWND FindMainFrame() { return FindWindowA(protocol::kAddressBookWindowClass, protocol::kAddressBookWindowTitle); }

class AddressBookE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both windows are looked up across the whole desktop, so one left by an earlier test would be
    // taken for this test's own.
    ASSERT_TRUE(WaitUntil([] { return FindCallStatusWindow() == nullptr && FindMainFrame() == nullptr; }));
    exe = temp.path() + "Zentalo.exe";
    ASSERT_TRUE(CopyFileTo(BinaryFolder() + "Zentalo.exe", exe));
  }
  void StartCompanion() {
    ASSERT_TRUE(companion.Start(BinaryFolder() + "channel_receiver.exe", "\"" + logPath + "\""));
    ASSERT_TRUE(WaitUntil([] { return FindCallStatusWindow() != nullptr; }));
  }
  void StopCompanion() {
    PostMessageA(FindCallStatusWindow(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(companion.WaitForExit(10000));
  }
  // The LOGDATA lines the stand-in received, in order.
  std::vector<std::string> Log() const {
    const std::string verb = "LOGDATA ";
    std::vector<std::string> lines;
    for (const std::string& hex : ReadLines(logPath)) {
      const std::string text = FromHex(hex);
      // Keeps what follows the verb: "LOGDATA LoadComboBox" gives "LoadComboBox". Other commands
      // are dropped.
      if (text.compare(0, verb.size(), verb) == 0) lines.push_back(text.substr(verb.size()));
    }
    return lines;
  }
  // At least, not exactly, so a wait still succeeds when further lines have already arrived; tests
  // compare the exact lines afterwards.
  bool LogHas(std::size_t lines) const { return Log().size() >= lines; }
  // Waits for a real message box with its text in place and answers it;
  // returns the text.
  std::string AnswerBox(const std::string& caption) {
    HWND box = nullptr;
    std::string text;
    // The box can be found before its text is there, so each poll looks up both again. After a
    // timeout the text returned is empty and the caller's comparison fails too.
    EXPECT_TRUE(WaitUntil([&] {
      box = FindMessageBox(caption);
      text = box != nullptr ? MessageBoxText(box) : std::string();
      return !text.empty();
    })) << caption;
    if (box != nullptr) AnswerMessageBox(box);
    return text;
  }
  DWORD WaitForEnd() {
    // No test expects 999, so a code that was never filled in cannot pass for a real one.
    DWORD code = 999;
    EXPECT_TRUE(book.WaitForExit(15000, &code));
    return code;
  }

  TempFolder temp;
  std::string exe;
  // Built from `temp`, which must therefore stay declared above it.
  std::string logPath = temp.path() + "log.txt";
  ChildProcess companion;
  ChildProcess book;
};

TEST_F(AddressBookE2E, StartsHiddenLogsAndCreatesTheEmptyContactFile) {
  StartCompanion();
  ASSERT_TRUE(book.Start(exe, "/release2.01 /userid 555"));
  // ContactsLoaded is the third line, so the contact file is checked only after loading.
  ASSERT_TRUE(WaitUntil([&] { return LogHas(3); }));
  const std::string contactFile = temp.path() + "Contacts$555.dat";
  // The search box is filled when the contact list is first shown.
  EXPECT_EQ(Log(), (std::vector<std::string>{"Zentalo:  2.01", "LoadComboBox", "ContactsLoaded:  " + contactFile}));
  EXPECT_TRUE(FileExists(contactFile));
  EXPECT_EQ(ReadFileBytes(contactFile), "");
  HWND frame = FindMainFrame();
  ASSERT_NE(frame, nullptr);
  // The frame exists but stays hidden; FindWindow finds hidden windows too.
  EXPECT_FALSE(IsWindowVisible(frame));

  // Unchanged: CLOSE ends it without writing or logging anything.
  SendCommand(FindAddressBookWindow(), "CLOSE");
  EXPECT_EQ(WaitForEnd(), 0u);
  EXPECT_EQ(Log().size(), 3u);
  EXPECT_EQ(ReadFileBytes(contactFile), "");
  StopCompanion();
}

TEST_F(AddressBookE2E, RefusesWithoutUserIdAndShowsNoWindow) {
  StartCompanion();
  // Here the id is spelled /UserId and precedes the release; the program is expected to report it
  // missing.
  ASSERT_TRUE(book.Start(exe, "/UserId 1 /release2.01"));
  bool windowSeen = false;
  ASSERT_TRUE(WaitUntil([&] {
    // Remembers a window seen at any poll, even if it is gone when the process ends.
    windowSeen = windowSeen || FindMainFrame() != nullptr;
    return !book.IsRunning();
  }));
  EXPECT_EQ(WaitForEnd(), 1u);
  EXPECT_FALSE(windowSeen);
  EXPECT_EQ(Log(), (std::vector<std::string>{"Zentalo:  2.01", "Error - Zentalo.exe userid missing"}));
  EXPECT_FALSE(FileExists(temp.path() + "Contacts$1.dat"));
  StopCompanion();
}

TEST_F(AddressBookE2E, WrongReleaseWarnsAndRunsWithEmptyUserId) {
  StartCompanion();
  ASSERT_TRUE(book.Start(exe, "/userid 1 /release2.00"));
  EXPECT_EQ(AnswerBox("ZentaloPlugin"),
            "Fatal error: wrong Zentalo.exe release number. To correct re-install ZentaloPlugin.");
  // Four lines instead of three, because the release error is logged as well. The first line still
  // says 2.01, not the 2.00 passed in, and the file name has nothing after the "$" although id 1
  // was given.
  ASSERT_TRUE(WaitUntil([&] { return LogHas(4); }));
  EXPECT_EQ(Log(), (std::vector<std::string>{"Zentalo:  2.01", "Error - wrong Zentalo.exe release number",
                                             "LoadComboBox", "ContactsLoaded:  " + temp.path() + "Contacts$.dat"}));
  EXPECT_TRUE(FileExists(temp.path() + "Contacts$.dat"));
  SendCommand(FindAddressBookWindow(), "CLOSE");
  EXPECT_EQ(WaitForEnd(), 0u);
  StopCompanion();
}

TEST_F(AddressBookE2E, DamagedFileIsReportedKeptUnchangedAndWatchdogEndsWithCompanion) {
  const std::string contactFile = temp.path() + "Contacts$9.dat";
  // The explicit length keeps the embedded NULs; without it the string would stop after its first
  // byte.
  const std::string damaged("\x02\x00\x03\x41nn\x00\x00", 8);
  ASSERT_TRUE(WriteFileBytes(contactFile, damaged));
  StartCompanion();
  ASSERT_TRUE(book.Start(exe, "/release2.01 /userid 9"));
  EXPECT_EQ(AnswerBox("Zentalo"), "Data File is corrupted or of wrong version.\nPlease replace or delete " + contactFile);
  // Loading still completes after the warning: the log reaches its usual three lines.
  ASSERT_TRUE(WaitUntil([&] { return LogHas(3); }));
  EXPECT_EQ(Log().back(), "ContactsLoaded:  " + contactFile);

  // The companion goes away: the watchdog ends the address book, and the
  // unchanged document writes nothing over the damaged file.
  StopCompanion();
  EXPECT_EQ(WaitForEnd(), 0u);
  EXPECT_EQ(ReadFileBytes(contactFile), damaged);
  EXPECT_FALSE(FileExists(contactFile + ".damaged"));
}

TEST_F(AddressBookE2E, ContactFileThatCannotBeOpenedEndsTheProgram) {
  const std::string contactFile = temp.path() + "Contacts$4.dat";
  // A folder standing at the contact file's path makes opening it as a file fail.
  ASSERT_TRUE(CreateDirectoryA(contactFile.c_str(), nullptr));
  StartCompanion();
  ASSERT_TRUE(book.Start(exe, "/release2.01 /userid 4"));
  const std::string text = AnswerBox("Zentalo");
  // Checks only that the text starts this way; what follows the line break is left open.
  EXPECT_EQ(text.rfind("Cannot open the contact file " + contactFile + ".\n", 0), 0u) << text;
  EXPECT_EQ(WaitForEnd(), 1u);
  // Neither LoadComboBox nor ContactsLoaded appears, as the program ends before reaching them.
  EXPECT_EQ(Log(), std::vector<std::string>{"Zentalo:  2.01"});
  StopCompanion();
}

TEST_F(AddressBookE2E, WithoutCompanionEndsByItselfAfterTheFirstWatchdogCheck) {
  // Taken before the process starts, so `lived` includes its start-up.
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(book.Start(exe, "/release2.01 /userid 3"));
  ASSERT_TRUE(WaitUntil([] { return FindMainFrame() != nullptr; }));
  EXPECT_EQ(WaitForEnd(), 0u);
  const auto lived = std::chrono::steady_clock::now() - started;
  // Fails if the program quits at once on finding no companion instead of waiting for the check.
  EXPECT_GE(lived, std::chrono::milliseconds(2900));
  EXPECT_TRUE(FileExists(temp.path() + "Contacts$3.dat"));
}

}  // namespace
}  // namespace zentalo::testing
