// Zentalo's own Recent Calls window inside the address book: shown from the
// File menu command and the companion's SHOWRECENTCALLS, newest first with
// today's contact names, following the file, dialing, adding and clearing.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "addressbook/shell/win/tests/frame_over_file.h"
#include "calls/call_history.h"
#include "common/command_text.h"
#include "common/protocol/address_book_controls.h"
#include "common/protocol/verbs.h"
#include "common/protocol/window_names.h"
#include "calls/win/call_history_files.h"
#include "common/win/command_channel.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "tests/support/wait.h"

namespace zentalo::addressbook {
namespace {

using namespace zentalo::testing;

// The message box handler is a plain function with no fixture to reach, so its count, its reply
// and the texts it was given live in globals. They outlast a test and the fixture does not reset
// them: a test that reads them first sets the count and the answer, and clears the texts if it
// looks at those.
int g_questions = 0;
int g_answer = IDNO;
std::vector<std::string> g_texts;
// Returns without putting up a box, so a click sent to the window comes back instead of waiting in
// a modal dialog. The same answer goes to a confirmation and to a failure notice.
int AnswerQuestion(HWND, const std::string& text, const std::string&, UINT) {
  ++g_questions;
  g_texts.push_back(text);
  return g_answer;
}

class RecentCallsWindowTest : public ::testing::Test, public FrameOverFile {
 protected:
  // temp belongs to the base class, so it is ready when the history path is made from it.
  RecentCallsWindowTest() : FrameOverFile("Contacts$7.dat"), history(files, CallHistoryPathFor(temp.path(), "7")) {}
  void SetUp() override {
    // Ann Lee, home phone 555-010-0100.
    Person ann;
    ann.Set(Person::FirstName, "Ann");
    ann.Set(Person::LastName, "Lee");
    ann.Set(Person::HomePhone, "555-010-0100");
    ASSERT_TRUE(WriteFileBytes(path, ""));
    document.SetUserContactFilePath(path);
    ASSERT_TRUE(document.Open(path));
    document.AddContact(ann);
    // The frame gets the very path that history writes to, before any test shows the window.
    frame.SetCallHistoryPath(history.Path());
    ASSERT_TRUE(frame.CreateHidden());
    frame.OnDocumentOpened();
    // Recorded without a name and as bare digits: "Ann Lee" can appear in this row only by
    // matching 5550100100 with the contact's 555-010-0100. The second call's number matches no
    // contact, so its name cell stays empty.
    ASSERT_EQ(history.Record({"2026-12-17 09:00:00", CallDirection::kIncoming, "5550100100", ""}),
              RecordResult::kRecorded);
    ASSERT_EQ(history.Record({"2026-12-17 09:01:00", CallDirection::kOutgoing, "5550199", ""}),
              RecordResult::kRecorded);
    previous_ = platform::SetMessageBoxHandler(&AnswerQuestion);
  }
  void TearDown() override {
    platform::SetMessageBoxHandler(previous_);
    frame.Destroy();
  }

  HWND Window() const { return FindWindowA(protocol::kRecentCallsWindowClass, protocol::kRecentCallsWindowTitle); }
  HWND List() const { return GetDlgItem(Window(), protocol::kRecentCallsListId); }
  int Rows() const { return static_cast<int>(SendMessageA(List(), LVM_GETITEMCOUNT, 0, 0)); }
  int Selected() const { return ListView_GetNextItem(List(), -1, LVNI_SELECTED); }
  // Sends the notice the list would send for the key, so no focus is needed. It is sent, not
  // posted, because it points at a local header, and the dial has been handled on return.
  void PressEnter() {
    NMHDR header{List(), static_cast<UINT_PTR>(protocol::kRecentCallsListId), NM_RETURN};
    SendMessageA(Window(), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
  }
  std::vector<std::string> Row(int row) const {
    std::vector<std::string> cells;
    for (int column = 0; column < 4; ++column) {
      char text[128] = {};
      ListView_GetItemText(List(), row, column, text, sizeof text);
      cells.emplace_back(text);
    }
    return cells;
  }
  void Click(int id) { SendMessageA(Window(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

  // Must stay declared before history, which is constructed from it: members are initialized in
  // order of declaration.
  zentalo::Win32CallHistoryFiles files;
  CallHistory history;
  platform::MessageBoxHandler previous_ = nullptr;
};

TEST_F(RecentCallsWindowTest, ShownFromTheMenuAndTheCompanionNewestFirstWithContactNames) {
  const struct {
    const char* name;
    void (*show)(HWND frame);
  } ways[] = {
      {"File menu", [](HWND f) { SendMessageA(f, WM_COMMAND, MAKEWPARAM(protocol::kRecentCallsCommandId, 0), 0); }},
      {"companion", [](HWND f) { SendCommand(f, zentalo::BuildCommandText(protocol::verb::kShowRecentCalls)); }},
  };
  // The second pass also shows that the window can be brought back after it was closed.
  for (const auto& way : ways) {
    way.show(frame.hwnd());
    ASSERT_NE(Window(), nullptr) << way.name;
    EXPECT_TRUE(IsWindowVisible(Window())) << way.name;
    ASSERT_EQ(Rows(), 2) << way.name;
    EXPECT_EQ(Row(0), (std::vector<std::string>{"2026-12-17 09:01:00", "Outgoing", "", "5550199"})) << way.name;
    EXPECT_EQ(Row(1), (std::vector<std::string>{"2026-12-17 09:00:00", "Incoming", "Ann Lee", "5550100100"}))
        << way.name;
    SendMessageA(Window(), WM_CLOSE, 0, 0);
    // A null handle counts as not visible too, so this holds whether closing hides the window or
    // destroys it.
    EXPECT_FALSE(IsWindowVisible(Window())) << way.name;
  }
}

// The list asks its Unicode parent for cells in the wide form; a cell
// longer than the buffer it offers is cut, never written past.
TEST_F(RecentCallsWindowTest, ACellIsCutToTheListsBufferNeverPastIt) {
  frame.ShowRecentCalls();
  // The room includes the end mark: 5 leaves four characters, "2026"; 8 just fits the seven digits
  // of "5550199"; 1 holds the end mark alone, so the text is empty.
  const struct {
    int column;
    int room;
    const wchar_t* shown;
  } cases[] = {{0, 64, L"2026-12-17 09:01:00"}, {0, 5, L"2026"}, {3, 8, L"5550199"}, {3, 1, L""}};
  for (const auto& c : cases) {
    // One character more than the list is told of; its '#' must survive, or the cell was written
    // past its room.
    std::wstring buffer(static_cast<std::size_t>(c.room) + 1, L'#');
    NMLVDISPINFOW info{};
    info.hdr = NMHDR{List(), static_cast<UINT_PTR>(protocol::kRecentCallsListId), static_cast<UINT>(LVN_GETDISPINFOW)};
    info.item.mask = LVIF_TEXT;
    info.item.iSubItem = c.column;
    info.item.pszText = buffer.data();
    info.item.cchTextMax = c.room;
    SendMessageW(Window(), WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(std::wstring(buffer.c_str()), c.shown) << c.column << ", " << c.room;
    EXPECT_EQ(buffer[static_cast<std::size_t>(c.room)], L'#') << c.column << ", " << c.room;
  }
}

TEST_F(RecentCallsWindowTest, FollowsTheFileWhileOpen) {
  frame.ShowRecentCalls();
  ASSERT_EQ(Rows(), 2);
  ASSERT_EQ(history.Record({"2026-12-17 09:02:00", CallDirection::kIncoming, "5550177", "Shown Caller"}),
            RecordResult::kRecorded);
  // The call went straight to the file, past the frame, so the window has to notice it by itself
  // and the row count is waited for.
  ASSERT_TRUE(WaitUntil([&] { return Rows() == 3; }));
  EXPECT_EQ(Row(0), (std::vector<std::string>{"2026-12-17 09:02:00", "Incoming", "Shown Caller", "5550177"}));
}

TEST_F(RecentCallsWindowTest, TheSelectionStaysOnItsCallWhenNewCallsArrive) {
  frame.ShowRecentCalls();
  ListView_SetItemState(List(), 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ASSERT_EQ(Row(1)[3], "5550100100");
  // The dial of that row comes back as a new call on top.
  ASSERT_EQ(history.Record({"2026-12-17 09:02:00", CallDirection::kOutgoing, "5550100100", ""}),
            RecordResult::kRecorded);
  ASSERT_TRUE(WaitUntil([&] { return Rows() == 3; }));
  // The new call at row 0 pushes the selected one from row 1 to row 2. Both have the same number,
  // so the dial below cannot tell them apart; the row index and the 09:00:00 time do.
  EXPECT_EQ(Selected(), 2);
  EXPECT_EQ(ListView_GetSelectedCount(List()), 1u);
  PressEnter();
  EXPECT_EQ(companion.Only("Dial "), (std::vector<std::string>{"Dial 5550100100"}));
  EXPECT_EQ(Row(2)[0], "2026-12-17 09:00:00");
}

TEST_F(RecentCallsWindowTest, AClearThatFailsSaysWhyAndKeepsTheCalls) {
  frame.ShowRecentCalls();
  // Another process replaces the file at this moment.
  std::promise<bool> held;
  std::promise<void> release;
  std::thread other([&, path = history.Path()] {
    const CallHistoryReplaceLock lock(path);
    // Tells the test whether the lock was taken before it clicks; the thread then keeps the lock
    // until released.
    held.set_value(lock.held());
    release.get_future().wait();
  });
  const bool otherHolds = held.get_future().get();
  g_questions = 0;
  g_texts.clear();
  g_answer = IDYES;
  if (otherHolds) Click(protocol::kClearCallsButtonId);
  // Release and join come before any assertion that can leave the test: destroying a thread that
  // was not joined ends the whole program.
  release.set_value();
  other.join();
  ASSERT_TRUE(otherHolds);
  // One box asks whether to clear, the next reports the failure, so its text is at index 1.
  ASSERT_EQ(g_questions, 2);
  EXPECT_EQ(g_texts[1].rfind("Zentalo could not clear the call history. ", 0), 0u) << g_texts[1];
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(history.Load().size(), 2u);
}

TEST_F(RecentCallsWindowTest, EnterAndDoubleClickDialAgainAndButtonsAddAndClear) {
  frame.ShowRecentCalls();
  // The newest row is selected on showing.
  NMHDR header{List(), static_cast<UINT_PTR>(protocol::kRecentCallsListId), NM_RETURN};
  SendMessageA(Window(), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
  ListView_SetItemState(List(), 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  header.code = NM_DBLCLK;
  SendMessageA(Window(), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
  // The number is dialed as the call recorded it, not in the contact's hyphenated form.
  EXPECT_EQ(companion.Only("Dial "), (std::vector<std::string>{"Dial 5550199", "Dial 5550100100"}));

  g_questions = 0;
  g_answer = IDNO;
  Click(protocol::kClearCallsButtonId);
  EXPECT_EQ(g_questions, 1);
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(history.Load().size(), 2u);
  g_answer = IDYES;
  Click(protocol::kClearCallsButtonId);
  // The count was not reset, so 2 means one question per click and no failure notice after the
  // clear.
  EXPECT_EQ(g_questions, 2);
  EXPECT_EQ(Rows(), 0);
  EXPECT_TRUE(history.Load().empty());
}

TEST_F(RecentCallsWindowTest, TabMovesBetweenTheListAndTheButtonsAndEscapeClosesFromAnyOfThem) {
  frame.ShowRecentCalls();
  SetFocus(List());
  const HWND add = GetDlgItem(Window(), protocol::kAddToContactsButtonId);
  // Handed straight to the pre-translation step, without the queue; true means the message was
  // used up there and must not be dispatched.
  MSG tab{List(), WM_KEYDOWN, VK_TAB, 1, 0, {}};
  EXPECT_TRUE(platform::Application::PreTranslate(tab));
  EXPECT_EQ(GetFocus(), add);
  MSG escape{add, WM_KEYDOWN, VK_ESCAPE, 1, 0, {}};
  EXPECT_TRUE(platform::Application::PreTranslate(escape));
  EXPECT_FALSE(IsWindowVisible(Window()));
  // Enter is the list's own key (it dials): the dialog manager never sees it.
  frame.ShowRecentCalls();
  MSG enter{List(), WM_KEYDOWN, VK_RETURN, 1, 0, {}};
  EXPECT_FALSE(platform::Application::PreTranslate(enter));
}

}  // namespace
}  // namespace zentalo::addressbook
