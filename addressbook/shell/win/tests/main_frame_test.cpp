#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "addressbook/contacts/contact_filter.h"
#include "addressbook/listctrl/settings_store.h"
#include "addressbook/shell/tests/recording_companion_peer.h"
#include "addressbook/shell/win/main_frame.h"
#include "addressbook/shell/win/tests/frame_over_file.h"
#include "addressbook/store/contact_file.h"
#include "addressbook/store/tests/recording_host.h"
#include "addressbook/store/win/contact_file_system_win32.h"
#include "common/protocol/address_book_controls.h"
#include "common/win/command_channel.h"
#include "platform/message_box.h"
#include "resources/zentalo_resource.h"
#include "tests/support/test_files.h"
#include "tests/support/wait.h"

namespace zentalo::addressbook {
namespace {

// A saved file's records, as a file without the sections after them (the
// contacts' ids are the program's own).
std::string Records(const std::string& bytes) {
  std::vector<Person> contacts;
  if (ReadContactFile(bytes, contacts) != ContactFileRead::kComplete) return "(damaged)";
  std::string records;
  WriteContactFile(contacts, records);
  return records;
}

using namespace zentalo::testing;

// A frame over a document of one contact, with a recording companion that
// is present until a test lets it go, so that the watchdog lets the frame
// live.
class MainFrameTest : public ::testing::Test, public FrameOverFile {
 protected:
  MainFrameTest() : FrameOverFile("Contacts$7.dat") {}
  void SetUp() override {
    ASSERT_TRUE(WriteFileBytes(path, kAnn));
    document.SetUserContactFilePath(path);
    ASSERT_TRUE(document.Open(path));
    ASSERT_TRUE(frame.CreateHidden());
    frame.OnDocumentOpened();
  }
  void TearDown() override { frame.Destroy(); }
  void Change() {
    document.contacts().emplace_back();
    document.SetModifiedFlag();
  }
  bool FrameGone() const { return frame.hwnd() == nullptr; }

  const std::string kAnn = std::string("\x01\x00\x03\x41nn", 6) + std::string(28, '\0');
  const std::string kAnnAndEmpty = std::string("\x02\x00\x03\x41nn", 6) + std::string(28 + 29, '\0');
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
                                      "Delete &All=32804", "-", "Sync &Account...=32808", "Sync &Now\tF5=32809", "-",
                                      "Recent &Calls...\tCtrl+R=32806"}));

  // The toolbar's buttons in order; the search box's slot is a separator.
  HWND toolbar = GetDlgItem(frame.hwnd(), zentalo::protocol::kToolbarId);
  ASSERT_NE(toolbar, nullptr);
  std::vector<int> commands;
  for (int i = 0; i < SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0); ++i) {
    TBBUTTON button{};
    SendMessageA(toolbar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
    commands.push_back((button.fsStyle & BTNS_SEP) && button.idCommand != zentalo::protocol::kSearchBoxId ? 0 : button.idCommand);
  }
  EXPECT_EQ(commands, (std::vector<int>{57600, 32783, 32773, 0, 32778, 0, 32798, 32796, 32797}));
  HWND box = GetDlgItem(toolbar, zentalo::protocol::kSearchBoxId);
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
  // The toolbar's tooltips ask the Unicode frame in the wide form.
  const struct {
    UINT command;
    const wchar_t* tip;
  } tips[] = {{57600, L"New"}, {32778, L""}};
  for (const auto& t : tips) {
    NMTTDISPINFOW info{};
    info.hdr = NMHDR{toolbar, t.command, static_cast<UINT>(TTN_GETDISPINFOW)};
    SendMessageW(frame.hwnd(), WM_NOTIFY, t.command, reinterpret_cast<LPARAM>(&info));
    ASSERT_NE(info.lpszText, nullptr) << t.command;
    EXPECT_STREQ(info.lpszText, t.tip) << t.command;
  }

  // Focus empties the search box's cue text.
  searchBox.SetEditText("To Search Enter Name (First, Last, Nick or Company Name)");
  SendMessageA(frame.hwnd(), WM_SETFOCUS, 0, 0);
  EXPECT_EQ(searchBox.EditText(), "");

  // The list view with the document's one contact.
  EXPECT_EQ(frame.view().list().RowCount(), 1);
  EXPECT_EQ(frame.view().list().ColumnCount(), 27);
}

// Zentalo's own filter: Ctrl+F puts the caret in it, typing filters the
// list and counts in the status bar, Esc empties it.
TEST_F(MainFrameTest, CtrlFFocusesTheFilterTypingFiltersAndEscEmptiesIt) {
  HWND box = GetDlgItem(frame.hwnd(), zentalo::protocol::kFilterBoxId);
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box, frame.filterBox().hwnd());
  wchar_t cue[64] = {};
  SendMessageW(box, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(cue), 64);
  EXPECT_STREQ(cue, L"Filter contacts");
  // A paste takes no more than the filter reads.
  EXPECT_EQ(SendMessageA(box, EM_GETLIMITTEXT, 0, 0), static_cast<LRESULT>(zentalo::addressbook::kMaxFilterText));

  HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME));
  ASSERT_NE(table, nullptr);
  ACCEL keys[64] = {};
  const int count = CopyAcceleratorTableA(table, keys, 64);
  bool ctrlF = false;
  for (int i = 0; i < count; ++i) {
    ctrlF = ctrlF || (keys[i].key == 'F' && keys[i].fVirt == (FVIRTKEY | FCONTROL) && keys[i].cmd == ID_CONTACT_FILTER);
  }
  EXPECT_TRUE(ctrlF);
  DestroyAcceleratorTable(table);

  ShowWindow(frame.hwnd(), SW_SHOW);
  SetForegroundWindow(frame.hwnd());
  SendMessageA(frame.hwnd(), WM_COMMAND, MAKEWPARAM(ID_CONTACT_FILTER, 1), 0);
  EXPECT_EQ(GetFocus(), box);

  struct Case {
    const char* typed;
    int rows;
    const char* status;
  } cases[] = {{"ANN", 1, "1 of 1 contacts"}, {"ann bob", 0, "0 of 1 contacts"}, {"", 1, "Ready"}};
  for (const Case& c : cases) {
    SetWindowTextA(box, c.typed);
    EXPECT_EQ(frame.view().list().RowCount(), c.rows) << c.typed;
    EXPECT_EQ(frame.statusBar().message(), c.status) << c.typed;
  }

  SetWindowTextA(box, "zzz");
  MSG escape{box, WM_KEYDOWN, VK_ESCAPE, 1, 0, {}};
  EXPECT_TRUE(zentalo::platform::Application::PreTranslate(escape));
  EXPECT_EQ(frame.filterBox().Text(), "");
  EXPECT_EQ(frame.view().list().RowCount(), 1);
  EXPECT_EQ(frame.statusBar().message(), "Ready");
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
  EXPECT_EQ(Records(ReadFileBytes(path)), kAnnAndEmpty);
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
  EXPECT_EQ(Records(ReadFileBytes(path)), kAnnAndEmpty);
}

// The companion's CLOSE arrives while the Delete question is open, and the
// question is answered Yes in the same moment: the document is saved as it
// stood, the answer comes too late to delete or log anything, and the
// window goes once the question has returned.
HWND g_frameToClose = nullptr;
int CloseThenAnswerYes(HWND, const std::string&, const std::string&, UINT) {
  zentalo::SendCommand(g_frameToClose, "CLOSE");
  return IDYES;
}

TEST_F(MainFrameTest, CloseWhileAQuestionIsOpenSavesAsItStoodAndTheAnswerChangesNothing) {
  Change();
  frame.view().list().SelectRow(0);
  g_frameToClose = frame.hwnd();
  const zentalo::platform::MessageBoxHandler previous = zentalo::platform::SetMessageBoxHandler(&CloseThenAnswerYes);
  SendMessageA(frame.hwnd(), WM_COMMAND, MAKEWPARAM(ID_CONTACT_DELETE, 0), 0);
  zentalo::platform::SetMessageBoxHandler(previous);
  // Hidden at once; gone once the question has returned.
  EXPECT_FALSE(IsWindowVisible(frame.hwnd()));
  ASSERT_TRUE(WaitUntil([&] { return FrameGone(); }));
  EXPECT_EQ(document.contacts().size(), 2u);
  EXPECT_EQ(host.logs, std::vector<std::string>{"SaveChanges"});
  EXPECT_EQ(Records(ReadFileBytes(path)), kAnnAndEmpty);
  EXPECT_FALSE(document.IsModified());
}

TEST_F(MainFrameTest, WatchdogClosesOnceTheCompanionIsGone) {
  Change();
  // Alive across the first check and a few of the one-second ones.
  EXPECT_FALSE(WaitUntil([&] { return FrameGone(); }, std::chrono::milliseconds(4500)));
  companion.present = false;
  ASSERT_TRUE(WaitUntil([&] { return FrameGone(); }, std::chrono::seconds(10)));
  EXPECT_EQ(host.logs, std::vector<std::string>{"SaveChanges"});
  EXPECT_EQ(Records(ReadFileBytes(path)), kAnnAndEmpty);
}

}  // namespace
}  // namespace zentalo::addressbook
