#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "addressbook/shell/win/main_frame.h"
#include "addressbook/store/win/contact_file_system_win32.h"
#include "addressbook/store/tests/recording_host.h"
#include "common/win/command_channel.h"
#include "tests/support/test_files.h"
#include "tests/support/wait.h"

namespace {

using zentalo::testing::ReadFileBytes;
using zentalo::testing::TempFolder;
using zentalo::testing::WaitUntil;
using zentalo::testing::WriteFileBytes;

// A frame over a document of one contact, with a stand-in for the
// companion's call status window so that the watchdog lets it live.
class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    callStatus = CreateWindowExA(0, "#32770", zentalo::kCallStatusWindowTitle, WS_POPUP, 0, 0, 10, 10,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(callStatus, nullptr);
    ASSERT_TRUE(WriteFileBytes(path, kAnn));
    document.SetUserContactFilePath(path);
    ASSERT_TRUE(document.Open(path));
    ASSERT_TRUE(frame.CreateHidden()) << GetLastError();
  }
  void TearDown() override {
    frame.Destroy();
    if (IsWindow(callStatus)) DestroyWindow(callStatus);
  }
  void Change() {
    document.contacts().emplace_back();
    document.SetModifiedFlag();
  }
  bool FrameGone() const { return frame.hwnd() == nullptr; }

  const std::string kAnn = std::string("\x01\x00\x03\x41nn", 6) + std::string(28, '\0');
  const std::string kAnnAndEmpty = std::string("\x02\x00\x03\x41nn", 6) + std::string(28 + 29, '\0');
  TempFolder temp;
  std::string path = temp.path() + "Contacts$7.dat";
  Win32ContactFileSystem files;
  RecordingHost host;
  CAddressDoc document{files, host};
  CMainFrame frame{document, false};
  HWND callStatus = nullptr;
};

TEST_F(MainFrameTest, HiddenAndTitledExactly) {
  char title[64] = {};
  GetWindowTextA(frame.hwnd(), title, sizeof title);
  EXPECT_STREQ(title, "Zentalo");
  EXPECT_FALSE(IsWindowVisible(frame.hwnd()));
}

TEST_F(MainFrameTest, CloseBoxHidesAndSavesOnlyAChange) {
  ShowWindow(frame.hwnd(), SW_SHOW);
  SendMessageA(frame.hwnd(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(frame.hwnd()));
  EXPECT_TRUE(IsWindow(frame.hwnd()));
  EXPECT_TRUE(host.logs.empty());
  EXPECT_EQ(ReadFileBytes(path), kAnn);

  Change();
  SendMessageA(frame.hwnd(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(frame.hwnd()));
  EXPECT_EQ(host.logs, std::vector<std::string>{"SaveChanges"});
  EXPECT_EQ(ReadFileBytes(path), kAnnAndEmpty);
}

TEST_F(MainFrameTest, OnlyTheExactCloseVerbEndsTheWindowAndSavesAChange) {
  Change();
  for (const char* ignored : {"close", "CLOSED", "LOGDATA CLOSE", "LOOKUPCALLERNAME 555", ""}) {
    zentalo::SendCommand(frame.hwnd(), ignored);
    EXPECT_TRUE(IsWindow(frame.hwnd())) << ignored;
  }
  EXPECT_TRUE(host.logs.empty());

  zentalo::SendCommand(frame.hwnd(), "CLOSE");
  EXPECT_TRUE(FrameGone());
  EXPECT_EQ(host.logs, std::vector<std::string>{"SaveChanges"});
  EXPECT_EQ(ReadFileBytes(path), kAnnAndEmpty);
}

TEST_F(MainFrameTest, WatchdogClosesOnceTheCallStatusWindowIsGone) {
  Change();
  // Alive across the first check and a few of the one-second ones.
  EXPECT_FALSE(WaitUntil([&] { return FrameGone(); }, std::chrono::milliseconds(4500)));
  DestroyWindow(callStatus);
  ASSERT_TRUE(WaitUntil([&] { return FrameGone(); }, std::chrono::seconds(10)));
  EXPECT_EQ(host.logs, std::vector<std::string>{"SaveChanges"});
  EXPECT_EQ(ReadFileBytes(path), kAnnAndEmpty);
}

}  // namespace
