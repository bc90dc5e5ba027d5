#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "addressbook/listctrl/settings_store.h"
#include "addressbook/shell/win/main_frame.h"
#include "addressbook/store/win/contact_file_system_win32.h"
#include "addressbook/store/tests/recording_host.h"
#include "common/win/command_channel.h"
#include "tests/support/test_files.h"
#include "tests/support/wait.h"

namespace {

using namespace zentalo::addressbook;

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
    ASSERT_TRUE(frame.CreateHidden());
    frame.OnDocumentOpened();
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
  AddressDoc document{files, host};
  MemorySettingsStore settings;
  CQuickDialCombo searchBox;
  CMainFrame frame{document, settings, searchBox, false};
  HWND callStatus = nullptr;
};

TEST_F(MainFrameTest, HiddenAndTitledExactly) {
  char title[64] = {};
  GetWindowTextA(frame.hwnd(), title, sizeof title);
  EXPECT_STREQ(title, "Zentalo");
  EXPECT_FALSE(IsWindowVisible(frame.hwnd()));
}

// The menu's one pop-up as a user reads it: texts and command ids in order.
std::vector<std::string> MenuItems(HMENU menu) {
  std::vector<std::string> items;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[128] = {};
    GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
    const UINT id = GetMenuItemID(menu, i);
    items.push_back(text[0] != '\0' ? std::string(text) + "=" + std::to_string(id) : "-");
  }
  return items;
}

TEST_F(MainFrameTest, MenuToolbarStatusBarAndSearchBox) {
  HMENU menu = GetMenu(frame.hwnd());
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(GetMenuItemCount(menu), 1);
  char popupText[32] = {};
  GetMenuStringA(menu, 0, popupText, sizeof popupText, MF_BYPOSITION);
  EXPECT_STREQ(popupText, "&File");
  EXPECT_EQ(MenuItems(GetSubMenu(menu, 0)),
            (std::vector<std::string>{"&New\tCtrl+N=57600", "View/&Edit\tAlt+Enter=32783", "&Delete\tDel=32773", "-",
                                      "&Import...=32778", "&Export...=32805", "-",
                                      "Delete &All=32804"}));

  // The toolbar's buttons in order; the search box's slot is a separator.
  HWND toolbar = GetDlgItem(frame.hwnd(), 59392);
  ASSERT_NE(toolbar, nullptr);
  std::vector<int> commands;
  for (int i = 0; i < SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0); ++i) {
    TBBUTTON button{};
    SendMessageA(toolbar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
    commands.push_back((button.fsStyle & BTNS_SEP) && button.idCommand != 32796 ? 0 : button.idCommand);
  }
  EXPECT_EQ(commands, (std::vector<int>{57600, 32783, 32773, 0, 32778, 0, 32798, 32796, 32797}));
  HWND box = GetDlgItem(toolbar, 32796);
  ASSERT_EQ(box, searchBox.hwnd());
  RECT boxRect{};
  GetWindowRect(box, &boxRect);
  EXPECT_EQ(boxRect.right - boxRect.left, 575);
  EXPECT_TRUE(frame.watchdogRunning());

  EXPECT_EQ(frame.statusBar().message(), "Ready");
  EXPECT_EQ(SendMessageA(frame.statusBar().hwnd(), SB_GETPARTS, 0, 0), 4);
  // The status bar follows the menu item under the pointer.
  SendMessageA(frame.hwnd(), WM_MENUSELECT, MAKEWPARAM(32783, MF_HILITE), reinterpret_cast<LPARAM>(menu));
  EXPECT_EQ(frame.statusBar().message(), "View/Edit Contact Properties");
  SendMessageA(frame.hwnd(), WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_EQ(frame.statusBar().message(), "Ready");
  EXPECT_EQ(LoadCommandPrompt(57600).tooltip, "New");
  EXPECT_EQ(LoadCommandPrompt(32778).tooltip, "");

  // Focus empties the search box's cue text.
  searchBox.SetEditText("To Search Enter Name (First, Last, Nick or Company Name)");
  SendMessageA(frame.hwnd(), WM_SETFOCUS, 0, 0);
  EXPECT_EQ(searchBox.EditText(), "");

  // The list view with the document's one contact.
  EXPECT_EQ(frame.view().list().RowCount(), 1);
  EXPECT_EQ(frame.view().list().ColumnCount(), 27);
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
