// Zentalo's own call history with the real programs: a ring with a known
// number and a quick dial go into the companion's call history, the tray
// menu shows them in the address book's Recent Calls window, newest first
// with the contact's name (a number with or without the country code's 1);
// Enter on a row dials it again, Add to Contacts opens the new contact's
// sheet with the number, and Clear asks first.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <string>
#include <vector>

#include "calls/call_history.h"
#include "common/protocol/address_book_controls.h"
#include "common/protocol/window_names.h"
#include "common/win/command_channel.h"
#include "resources/zentaloplugin_resource.h"
#include "tests/e2e/incoming/incoming_call_rig.h"
#include "tests/support/companion_log_reader.h"
#include "tests/support/message_box_probe.h"
#include "tests/support/notification_area_keeper.h"
#include "tests/support/remote_list_view.h"
#include "tests/support/wait.h"

namespace zentalo::testing {
namespace {

Person Contact(const char* first, const char* last, std::size_t field, const char* number) {
  Person p;
  p.Set(Person::FirstName, first);
  p.Set(Person::LastName, last);
  p.Set(field, number);
  return p;
}

// The balloon needs the notification area, which the second test's
// companion would otherwise find gone with the first's.
::testing::Environment* const kNotificationAreaKeeper =
    ::testing::AddGlobalTestEnvironment(new NotificationAreaKeeper);

HWND RecentCallsWindow() {
  return FindWindowA(protocol::kRecentCallsWindowClass, protocol::kRecentCallsWindowTitle);
}

// A button of the window clicked, as wine-notes says for another process.
void Click(int id) {
  HWND window = RecentCallsWindow();
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

HWND PropertySheet() { return FindWindowA(protocol::kDialogWindowClass, "Properties"); }

// The home phone on the sheet's Home page (shown first: its controls exist
// once it has been).
std::string HomePhone(HWND sheet) {
  SendMessageA(sheet, PSM_SETCURSEL, 1, 0);
  HWND field = nullptr;
  WaitUntil([&] {
    for (HWND page = GetWindow(sheet, GW_CHILD); page != nullptr; page = GetWindow(page, GW_HWNDNEXT)) {
      if (HWND found = GetDlgItem(page, IDC_HOME_PHONE)) field = found;
    }
    return field != nullptr;
  });
  char text[128] = {};
  if (field != nullptr) SendMessageA(field, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

TEST(RecentCalls, RingAndQuickDialListedNewestFirstThenRedialAddAndClear) {
  IncomingCallRig rig({Contact("John", "Smith", Person::WorkPhone, "1-555-010-0100"),
                       Contact("Ann", "Lee", Person::HomePhone, "555-0111")},
                      /*balloon=*/true);
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.Plug());
  const CompanionLogReader& log = rig.log();
  const std::string historyPath = CallHistoryPathFor(rig.File(""), IncomingCallRig::kScrambledUserId);

  ASSERT_TRUE(IncomingCallRig::Ring("", "(555) 010-0100"));
  ASSERT_TRUE(log.WaitForCount("CallerNameFound:  John Smith"));
  ASSERT_TRUE(IncomingCallRig::HangUp());
  ASSERT_TRUE(WaitUntil([] { return FieldOf(IncomingCallRig::ProbeState(), "ct") == "0"; }));

  // The search box's dial: the command text it sends.
  SendCommand(FindCallStatusWindow(), "DIAL 555 0111");
  ASSERT_TRUE(log.WaitForCount("DialNumber"));
  ASSERT_TRUE(WaitUntil([&] { return ReadLines(historyPath).size() == 2; }));

  // The tray menu's Recent Calls.
  PostMessageA(FindCallStatusWindow(), WM_COMMAND, MAKEWPARAM(ID_TRAY_RECENT_CALLS, 0), 0);
  ASSERT_TRUE(WaitUntil([] { return RecentCallsWindow() != nullptr && IsWindowVisible(RecentCallsWindow()); }));
  HWND list = GetDlgItem(RecentCallsWindow(), protocol::kRecentCallsListId);
  RemoteListView view(list);
  ASSERT_TRUE(view.ok());
  EXPECT_EQ(view.Captions(), (std::vector<std::string>{"Time", "Direction", "Name", "Number"}));
  ASSERT_EQ(view.RowCount(), 2);
  const std::vector<std::string> dial = view.Row(0);
  const std::vector<std::string> ring = view.Row(1);
  EXPECT_EQ(std::vector<std::string>(dial.begin() + 1, dial.end()),
            (std::vector<std::string>{"Outgoing", "Ann Lee", "5550111"}));
  EXPECT_EQ(std::vector<std::string>(ring.begin() + 1, ring.end()),
            (std::vector<std::string>{"Incoming", "John Smith", "(555) 010-0100"}));
  EXPECT_LE(ring[0], dial[0]);

  // Enter on the ring's row calls the caller back, and the window shows
  // the new dial on top.
  view.Select(1);
  PostMessageA(list, WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(log.WaitForCount("DialNumber", 2));
  EXPECT_EQ(FieldOf(log.LastLineOf("DialNumber"), "dn"), "(555)010-0100");
  ASSERT_TRUE(WaitUntil([&] { return view.RowCount() == 3; }));
  EXPECT_EQ(view.CellText(0, 3), "(555)010-0100");
  EXPECT_EQ(view.CellText(0, 2), "John Smith");

  // Add to Contacts: the new contact's sheet with the row's number.
  view.Select(1);
  Click(protocol::kAddToContactsButtonId);
  HWND sheet = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (sheet = PropertySheet()) != nullptr; }));
  EXPECT_EQ(HomePhone(sheet), "5550111");
  SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
  ASSERT_TRUE(WaitUntil([] { return PropertySheet() == nullptr; }));

  // A quick dial of John's number as he has it, with the country code's 1:
  // named from the same contact as his ring without it.
  SendCommand(FindCallStatusWindow(), "DIAL 1-555-010-0100");
  ASSERT_TRUE(log.WaitForCount("DialNumber", 3));
  ASSERT_TRUE(WaitUntil([&] { return view.RowCount() == 4; }));
  EXPECT_EQ(view.CellText(0, 3), "1-555-010-0100");
  EXPECT_EQ(view.CellText(0, 2), "John Smith");

  // Clear asks first; Yes empties the window and the file.
  Click(protocol::kClearCallsButtonId);
  HWND box = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (box = FindMessageBox(protocol::kAddressBookWindowTitle)) != nullptr; }));
  EXPECT_EQ(MessageBoxText(box), "Clear the list of recent calls?");
  AnswerMessageBox(box, IDYES);
  ASSERT_TRUE(WaitUntil([&] { return view.RowCount() == 0; }));
  EXPECT_TRUE(ReadLines(historyPath).empty());
}

// A contact whose name the code page cannot hold rings: the balloon and the
// Recent Calls window show his name as the contact file has it.
TEST(RecentCalls, ACallerNamedInCyrillicIsShownByName) {
  const std::string name = "\xD0\x94\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xB9 "
                           "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2";
  const std::string first = name.substr(0, name.find(' '));
  const std::string last = name.substr(name.find(' ') + 1);
  IncomingCallRig rig({Contact(first.c_str(), last.c_str(), Person::HomePhone, "555-0142")}, /*balloon=*/true);
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.Plug());
  const std::string historyPath = CallHistoryPathFor(rig.File(""), IncomingCallRig::kScrambledUserId);
  ASSERT_TRUE(IncomingCallRig::Ring("", "555-0142"));
  // The log keeps the code page's text: "?" for each letter it lacks.
  ASSERT_TRUE(rig.log().WaitForCount("CallerNameFound:  ??????? ??????"));
  ASSERT_TRUE(WaitUntil([] { return !IncomingCallRig::BalloonRecord().empty(); }));
  EXPECT_EQ(IncomingCallRig::BalloonRecord(), "Incoming call\n" + name + "\n555-0142");
  ASSERT_TRUE(IncomingCallRig::HangUp());
  ASSERT_TRUE(WaitUntil([] { return FieldOf(IncomingCallRig::ProbeState(), "ct") == "0"; }));
  ASSERT_TRUE(WaitUntil([&] { return ReadLines(historyPath).size() == 1; }));

  PostMessageA(FindCallStatusWindow(), WM_COMMAND, MAKEWPARAM(ID_TRAY_RECENT_CALLS, 0), 0);
  ASSERT_TRUE(WaitUntil([] { return RecentCallsWindow() != nullptr && IsWindowVisible(RecentCallsWindow()); }));
  RemoteListView view(GetDlgItem(RecentCallsWindow(), protocol::kRecentCallsListId));
  ASSERT_TRUE(view.ok());
  ASSERT_TRUE(WaitUntil([&] { return view.RowCount() == 1; }));
  const std::vector<std::string> ring = view.Row(0);
  EXPECT_EQ(std::vector<std::string>(ring.begin() + 1, ring.end()),
            (std::vector<std::string>{"Incoming", name, "555-0142"}));
}

}  // namespace
}  // namespace zentalo::testing
