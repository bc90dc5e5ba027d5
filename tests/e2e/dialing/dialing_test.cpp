// Dialing with the real programs: the companion, keyrelay.dll and the
// address book, the simulated telephone, and the simulated softphone whose
// journal lists every keypad press. The user types into the search box and
// presses Enter; the softphone's keypad is pressed.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <string>
#include <vector>

#include "addressbook/store/contact_file.h"
#include "common/protocol/address_book_controls.h"
#include "common/win/command_channel.h"
#include "platform/controls/combo_box.h"
#include "tests/support/child_process.h"
#include "tests/support/companion_installation.h"
#include "tests/support/companion_log_reader.h"
#include "tests/support/remote_list_view.h"
#include "tests/support/simulated_softphone.h"
#include "tests/support/message_box_probe.h"
#include "tests/support/test_files.h"
#include "tests/support/unicode_text.h"
#include "tests/support/wait.h"
#include "tools/softphone-sim/sim_control.h"

namespace zentalo::testing {
namespace {

using namespace zentalo::addressbook;

// The keypad widgets a number presses, as the journal names them.
std::vector<std::string> Keys(const std::string& digits) {
  std::vector<std::string> keys;
  for (char c : digits) keys.push_back(std::to_string(c == '0' ? 1036 : 1026 + (c - '0')));
  return keys;
}

Person Contact(const char* first, const char* last, Person::Field field, const char* number) {
  Person person;
  person.Set(Person::FirstName, first);
  person.Set(Person::LastName, last);
  person.Set(field, number);
  return person;
}

// The simulated softphone with its keypad journal (in a folder of its own
// unless given).
class Softphone {
 public:
  Softphone() = default;
  explicit Softphone(std::string journal) : journal_(std::move(journal)) {}
  bool Start() { return process_.Start(journal_); }
  std::vector<std::string> Journal() const { return ReadLines(journal_); }
  bool WaitForPresses(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(15)) const {
    return WaitUntil([&] { return Journal().size() >= count; }, timeout);
  }
  static HWND Window() { return FindWindowA("QWidget", "magicJack"); }
  static bool OnScreen() {
    RECT box{};
    return GetWindowRect(Window(), &box) && box.top >= 0;
  }

 private:
  TempFolder folder_;
  std::string journal_ = folder_.path() + "journal.txt";
  SimulatedSoftphone process_;
};

// The companion in a folder of its own (named `folderName` when given) with
// the telephone plugged in and, when given contacts, the real address book
// beside it with their file.
class Installation {
 public:
  explicit Installation(const std::vector<Person>* contacts = nullptr, const std::string& folderName = std::string())
      : installation_(contacts != nullptr ? CompanionInstallation::AddressBook::kReal
                                          : CompanionInstallation::AddressBook::kNone,
                      folderName) {
    std::string bytes;
    prepared_ = installation_.Plug() &&
                (contacts == nullptr ||
                 (WriteContactFile(*contacts, bytes) && WriteFileBytes(installation_.UserContactFile(), bytes)));
  }
  // Started, the softphone hooked and the telephone accepted.
  bool Start() {
    return prepared_ && installation_.Start() && log().WaitForCount("DeviceAdded") &&
           WaitUntil([&] { return ReadyForDial(); });
  }
  const CompanionLogReader& log() const { return installation_.log(); }
  CompanionInstallation& installation() { return installation_; }

 private:
  // The start-up sequence opens the gate for DIAL: an empty one dials
  // nothing but is logged once the companion is ready.
  bool ReadyForDial() const {
    SendCommand(FindCallStatusWindow(), "DIAL");
    return log().Count("DialNumber") > 0;
  }
  CompanionInstallation installation_;
  bool prepared_ = false;
};

// The address book's search box as a user reaches it.
struct SearchBox {
  HWND frame = nullptr;
  HWND combo = nullptr;
  HWND edit = nullptr;
  HWND list = nullptr;

  bool Find() {
    frame = FindAddressBookWindow();
    combo = frame != nullptr ? GetDlgItem(GetDlgItem(frame, protocol::kToolbarId), protocol::kSearchBoxId) : nullptr;
    edit = combo != nullptr ? platform::ComboBox(combo).EditWindow() : nullptr;
    list = combo != nullptr ? FindWindowExA(combo, nullptr, "ComboLBox", nullptr) : nullptr;
    return edit != nullptr && list != nullptr;
  }
  // Shown and active, the search box emptied by the window's focus handler
  // and the edit field holding the caret: the user can type.
  bool WaitUntilReadyToType() const {
    return WaitUntil([&] {
      GUITHREADINFO info{};
      info.cbSize = sizeof info;
      return IsWindowVisible(frame) && GetGUIThreadInfo(GetWindowThreadProcessId(frame, nullptr), &info) &&
             info.hwndActive == frame && info.hwndFocus == edit && GetWindowTextLengthA(edit) == 0;
    });
  }
  // `text` in UTF-8, typed a UTF-16 unit at a time.
  void Type(const std::string& text) const {
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    // The characters as the keyboard's translation delivers them; key downs
    // posted here would be translated into characters a second time.
    for (wchar_t unit : WideOf(text)) {
      PostMessageW(edit, WM_CHAR, unit, 1);
      const SHORT key = VkKeyScanW(unit);
      if (key != -1) PostMessageW(edit, WM_KEYUP, key & 0xFF, 0xC0000001);
    }
  }
  void PressEnter() const {
    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageA(edit, WM_KEYUP, VK_RETURN, 0xC0000001);
  }
  // What the edit field shows.
  std::string EditText() const {
    char text[256] = "";
    SendMessageA(edit, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
  }
  // A double click on the entry shown at `entry` of the list.
  void DoubleClick(int entry) const {
    const int top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
    const int height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    const LPARAM at = MAKELPARAM(10, (entry - top) * height + height / 2);
    PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(list, WM_LBUTTONUP, 0, at);
    PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageA(list, WM_LBUTTONUP, 0, at);
  }
};

HWND ContactList(HWND frame) {
  HWND view = FindWindowExA(frame, nullptr, protocol::kAddressViewWindowClass, nullptr);
  return view != nullptr ? GetDlgItem(view, protocol::kContactListId) : nullptr;
}

bool RowVisible(HWND list, int row) {
  const int top = static_cast<int>(SendMessageA(list, LVM_GETTOPINDEX, 0, 0));
  const int page = static_cast<int>(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0));
  return row >= top && row < top + (page > 0 ? page : 1);
}

TEST(QuickDial, TypingANameAndEnterPressTheSoftphonesKeypadAndTheListFollows) {
  std::vector<Person> contacts;
  for (int i = 0; i < 120; ++i) {
    char last[16];
    wsprintfA(last, "Filler%03d", i);
    contacts.push_back(Contact("", last, Person::HomePhone, "4"));
  }
  Person john = Contact("John", "Smith", Person::HomeMobile, "+1 (555) 010-0199");
  john.Set(Person::MiddleName, "Q");
  john.Set(Person::Nickname, "Jo");
  john.Set(Person::WorkCompany, "Acme");
  contacts.push_back(john);
  contacts.push_back(Contact("Comma", "Pause", Person::WorkPhone, "12,3"));

  Softphone softphone;
  ASSERT_TRUE(softphone.Start());
  Installation install(&contacts);
  ASSERT_TRUE(install.Start());
  ASSERT_TRUE(install.log().WaitForCount("LoadComboBox"));
  // The user opens the contacts from the softphone.
  ASSERT_TRUE(sim::SendSimCommand({"click", "8808"}));
  ASSERT_TRUE(install.log().WaitForCount("ContactsRequest"));
  SearchBox box;
  ASSERT_TRUE(box.Find());
  ASSERT_TRUE(box.WaitUntilReadyToType());

  box.Type("smi");
  box.PressEnter();
  ASSERT_TRUE(softphone.WaitForPresses(11)) << ::testing::PrintToString(softphone.Journal());
  EXPECT_EQ(softphone.Journal(), Keys("15550100199"));
  EXPECT_EQ(FieldOf(install.log().LastLineOf("DialNumber"), "dn"), "+1(555)010-0199");
  // Dialing put the address book away.
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(box.frame) == FALSE; }));

  // Choosing an entry scrolls the contact list to its contact.
  HWND list = ContactList(box.frame);
  ASSERT_NE(list, nullptr);
  int row = -1;
  {
    RemoteListView view(list);
    ASSERT_TRUE(view.ok());
    for (int r = 0; r < view.RowCount() && row < 0; ++r) {
      if (view.CellText(r, 1) == "Filler007") row = r;
    }
  }
  ASSERT_GE(row, 0);
  ASSERT_FALSE(RowVisible(list, row));  // the list shows John Smith's row
  box.Type("filler007");
  EXPECT_TRUE(WaitUntil([&] { return RowVisible(list, row); }));

  // A double click on an entry dials it; a comma is a pause of about three
  // seconds between the digits around it.
  ASSERT_TRUE(sim::SendSimCommand({"click", "8808"}));
  ASSERT_TRUE(install.log().WaitForCount("ContactsRequest", 2));
  ASSERT_TRUE(box.WaitUntilReadyToType());
  box.Type("comma");
  // The typed letters are posted: once the field shows them all, the
  // search has selected the entry they begin (not the one dialed before).
  ASSERT_TRUE(WaitUntil([&] { return box.EditText() == "comma"; }));
  const int entry = static_cast<int>(SendMessageA(box.list, LB_GETCURSEL, 0, 0));
  ASSERT_GE(entry, 0);
  box.DoubleClick(entry);
  ASSERT_TRUE(softphone.WaitForPresses(13));
  EXPECT_FALSE(softphone.WaitForPresses(14, std::chrono::milliseconds(2000)));
  ASSERT_TRUE(softphone.WaitForPresses(14));
  std::vector<std::string> expected = Keys("15550100199");
  for (const std::string& key : Keys("123")) expected.push_back(key);
  EXPECT_EQ(softphone.Journal(), expected);
  EXPECT_EQ(install.log().Count("DialNumber"), 3u);  // the readiness probe and two dials
}

// Numbers as phones write them, dialed as the home line needs them: another
// country after the international prefix, letters as their keys, an
// extension after a pause; another home country from the settings.
TEST(QuickDial, EveryNumberIsDialedAsTheHomeLineNeedsIt) {
  const std::vector<Person> contacts = {Contact("Harry", "Hale", Person::HomeMobile, "+44 20 7946 0958"),
                                        Contact("Fay", "Flowers", Person::WorkPhone, "1-800-FLOWERS"),
                                        Contact("Dee", "Desk", Person::WorkPhone, "555-0100 x123")};
  Softphone softphone;
  ASSERT_TRUE(softphone.Start());
  Installation install(&contacts);
  ASSERT_TRUE(install.Start());
  ASSERT_TRUE(install.log().WaitForCount("LoadComboBox"));
  std::vector<std::string> expected;
  std::size_t opened = 0;
  // The user opens the contacts from the softphone, types a name, presses Enter.
  const auto dial = [&](const std::string& typed) {
    if (!sim::SendSimCommand({"click", "8808"})) return false;
    if (!install.log().WaitForCount("ContactsRequest", ++opened)) return false;
    SearchBox box;
    if (!box.Find() || !box.WaitUntilReadyToType()) return false;
    box.Type(typed);
    if (!WaitUntil([&] { return box.EditText() == typed; })) return false;
    box.PressEnter();
    return true;
  };

  ASSERT_TRUE(dial("harry"));
  for (const std::string& key : Keys("011442079460958")) expected.push_back(key);
  ASSERT_TRUE(softphone.WaitForPresses(expected.size())) << ::testing::PrintToString(softphone.Journal());
  EXPECT_EQ(softphone.Journal(), expected);

  ASSERT_TRUE(dial("fay"));
  for (const std::string& key : Keys("18003569377")) expected.push_back(key);
  ASSERT_TRUE(softphone.WaitForPresses(expected.size())) << ::testing::PrintToString(softphone.Journal());
  EXPECT_EQ(softphone.Journal(), expected);

  // The extension waits for the pause of a comma, about three seconds.
  ASSERT_TRUE(dial("dee"));
  for (const std::string& key : Keys("5550100")) expected.push_back(key);
  ASSERT_TRUE(softphone.WaitForPresses(expected.size()));
  EXPECT_FALSE(softphone.WaitForPresses(expected.size() + 1, std::chrono::milliseconds(2000)));
  for (const std::string& key : Keys("123")) expected.push_back(key);
  ASSERT_TRUE(softphone.WaitForPresses(expected.size()));
  EXPECT_EQ(softphone.Journal(), expected);

  // A line in Britain: the same contact is a national call there.
  ASSERT_TRUE(install.installation().Put("Zentalo.ini", "[Phone]\r\nHomeCountry=GB\r\n"));
  ASSERT_TRUE(dial("harry"));
  for (const std::string& key : Keys("02079460958")) expected.push_back(key);
  ASSERT_TRUE(softphone.WaitForPresses(expected.size())) << ::testing::PrintToString(softphone.Journal());
  EXPECT_EQ(softphone.Journal(), expected);
}

TEST(QuickDial, TheSoftphonesStopWidgetAndHangUpKeyStopTheClicks) {
  Softphone softphone;
  ASSERT_TRUE(softphone.Start());
  Installation install;
  ASSERT_TRUE(install.Start());
  ASSERT_TRUE(install.log().WaitForCount("DialerAttached: " + BinaryFolder() + "softphone-sim.exe"));

  // Stopped in the pause after two digits: nothing follows it.
  SendCommand(FindCallStatusWindow(), "DIAL 12,345");
  ASSERT_TRUE(softphone.WaitForPresses(2));
  ASSERT_TRUE(sim::SendSimCommand({"click", "1006"}));
  EXPECT_FALSE(softphone.WaitForPresses(3, std::chrono::milliseconds(4500)));
  EXPECT_EQ(softphone.Journal(), Keys("12"));

  SendCommand(FindCallStatusWindow(), "DIAL 9,87");
  ASSERT_TRUE(softphone.WaitForPresses(3));
  ASSERT_TRUE(sim::SendSimCommand({"key", "143"}));
  EXPECT_FALSE(softphone.WaitForPresses(4, std::chrono::milliseconds(4500)));
  EXPECT_EQ(softphone.Journal(), Keys("129"));

  // A new dial afterwards goes through whole.
  SendCommand(FindCallStatusWindow(), "DIAL 55");
  ASSERT_TRUE(softphone.WaitForPresses(5));
  EXPECT_EQ(softphone.Journal(), Keys("12955"));
}

TEST(QuickDial, AnOffScreenSoftphoneIsBroughtBackAndTheCompanionAnswersWhileItWaits) {
  Softphone softphone;
  ASSERT_TRUE(softphone.Start());
  Installation install;
  ASSERT_TRUE(install.Start());
  ASSERT_TRUE(install.log().WaitForCount("DialerAttached: " + BinaryFolder() + "softphone-sim.exe"));

  // Moved off screen: keyrelay opens the softphone again, which brings it
  // back, and then the number is dialed.
  ASSERT_TRUE(sim::SendSimCommand({"offscreen"}));
  ASSERT_FALSE(Softphone::OnScreen());
  SendCommand(FindCallStatusWindow(), "DIAL 42");
  ASSERT_TRUE(softphone.WaitForPresses(2));
  EXPECT_TRUE(Softphone::OnScreen());
  EXPECT_EQ(softphone.Journal(), Keys("42"));

  // A softphone slow to come back: while the dial waits for it, the
  // companion answers at once, and nothing is pressed yet.
  ASSERT_TRUE(sim::SendSimCommand({"offscreen", "stay"}));
  SendCommand(FindCallStatusWindow(), "DIAL 7");
  SendCommand(FindCallStatusWindow(), "LOGDATA still answering");
  EXPECT_EQ(install.log().Count("still answering"), 1u);
  EXPECT_FALSE(Softphone::OnScreen());
  EXPECT_EQ(softphone.Journal().size(), 2u);
  // It comes on screen: the dial goes on.
  ASSERT_TRUE(sim::SendSimCommand({"show"}));
  ASSERT_TRUE(softphone.WaitForPresses(3));
  EXPECT_EQ(softphone.Journal(), Keys("427"));
}

TEST(QuickDial, AStopWhileTheDialWaitsForTheSoftphoneEndsIt) {
  Softphone softphone;
  ASSERT_TRUE(softphone.Start());
  Installation install;
  ASSERT_TRUE(install.Start());
  ASSERT_TRUE(install.log().WaitForCount("DialerAttached: " + BinaryFolder() + "softphone-sim.exe"));

  const struct {
    const char* name;
    std::vector<std::string> stop;
  } stops[] = {
      {"the stop widget", {"click", "1006"}},
      {"the hang-up key", {"key", "143"}},
  };
  std::vector<std::string> expected;
  for (const auto& c : stops) {
    ASSERT_TRUE(sim::SendSimCommand({"offscreen", "stay"})) << c.name;
    SendCommand(FindCallStatusWindow(), "DIAL 7");
    ASSERT_TRUE(sim::SendSimCommand(c.stop)) << c.name;
    // A keypad click posted after the stop: once the journal has it, the
    // softphone has handled the stop and keyrelay has passed it on.
    ASSERT_TRUE(sim::SendSimCommand({"click", "1035"})) << c.name;
    expected.push_back("1035");
    ASSERT_TRUE(softphone.WaitForPresses(expected.size())) << c.name;
    // Back on screen: nothing more is pressed.
    ASSERT_TRUE(sim::SendSimCommand({"show"})) << c.name;
    ASSERT_TRUE(WaitUntil(&Softphone::OnScreen)) << c.name;
    EXPECT_FALSE(softphone.WaitForPresses(expected.size() + 1, std::chrono::milliseconds(2000))) << c.name;
    EXPECT_EQ(softphone.Journal(), expected) << c.name;
  }

  // A dial afterwards goes through whole.
  SendCommand(FindCallStatusWindow(), "DIAL 42");
  ASSERT_TRUE(softphone.WaitForPresses(expected.size() + 2));
  for (const std::string& key : Keys("42")) expected.push_back(key);
  EXPECT_EQ(softphone.Journal(), expected);
}

// The programs live under the user's profile, whose name may be in any
// script: the companion starts there with the telephone's file beside it,
// starts the address book there, which loads and saves its contact file
// there, and a number chosen in the address book and one sent to the
// companion both reach the softphone's keypad.
TEST(QuickDial, EverythingWorksFromAFolderNamedInOtherScripts) {
  const std::string dmitry = "\xD0\x94\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xB9";
  const std::string ivanov = "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2";
  const std::string tokyo = "\xE6\x9D\xB1\xE4\xBA\xAC";
  const std::vector<Person> contacts = {Contact(dmitry.c_str(), ivanov.c_str(), Person::HomeMobile, "555-0142"),
                                        Contact("Ann", "Lee", Person::HomePhone, "555-0111")};
  Installation install(&contacts, dmitry + " " + tokyo);
  const std::string contactFile = install.installation().UserContactFile();
  ASSERT_NE(contactFile.find(dmitry + " " + tokyo + "\\"), std::string::npos);
  Softphone softphone(install.installation().File("journal.txt"));
  ASSERT_TRUE(softphone.Start());
  ASSERT_TRUE(install.Start());
  ASSERT_TRUE(install.log().WaitForCount("LoadComboBox"));

  // The address book read the file beside it.
  ASSERT_TRUE(sim::SendSimCommand({"click", "8808"}));
  ASSERT_TRUE(install.log().WaitForCount("ContactsRequest"));
  SearchBox box;
  ASSERT_TRUE(box.Find());
  HWND list = ContactList(box.frame);
  ASSERT_NE(list, nullptr);
  RemoteListView view(list);
  ASSERT_TRUE(WaitUntil([&] { return view.RowCount() == 2; }));
  int annRow = -1;
  for (int row = 0; row < view.RowCount(); ++row) {
    if (view.CellText(row, 1) == "Lee") annRow = row;
  }
  ASSERT_GE(annRow, 0);
  EXPECT_EQ(view.CellText(1 - annRow, 1), ivanov);

  // Chosen by the first letters of his name, in his script.
  ASSERT_TRUE(box.WaitUntilReadyToType());
  const std::string typed = "\xD0\x94\xD0\xBC\xD0\xB8";
  box.Type(typed);
  ASSERT_TRUE(WaitUntil([&] { return WindowTextOf(box.edit) == typed; }));
  box.PressEnter();
  ASSERT_TRUE(softphone.WaitForPresses(7)) << ::testing::PrintToString(softphone.Journal());
  EXPECT_EQ(softphone.Journal(), Keys("5550142"));

  // The companion's dial command.
  SendCommand(FindCallStatusWindow(), "DIAL 42");
  ASSERT_TRUE(softphone.WaitForPresses(9));
  std::vector<std::string> expected = Keys("5550142");
  for (const std::string& key : Keys("42")) expected.push_back(key);
  EXPECT_EQ(softphone.Journal(), expected);

  // A contact deleted is saved back to the same file when the programs end.
  ASSERT_TRUE(sim::SendSimCommand({"click", "8808"}));
  ASSERT_TRUE(install.log().WaitForCount("ContactsRequest", 2));
  view.Select(annRow);
  PostMessageA(box.frame, WM_COMMAND, MAKEWPARAM(32773, 0), 0);  // Delete
  HWND question = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (question = FindMessageBox("Zentalo")) != nullptr && !MessageBoxText(question).empty(); }));
  AnswerMessageBox(question, IDYES);
  ASSERT_TRUE(WaitUntil([&] { return view.RowCount() == 1; }));
  ASSERT_TRUE(install.installation().Close());
  ASSERT_TRUE(WaitUntil([] { return FindAddressBookWindow() == nullptr; }));
  std::vector<Person> saved;
  ASSERT_EQ(ReadContactFile(ReadFileBytes(contactFile), saved), ContactFileRead::kComplete);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0][Person::FirstName], dmitry);
  EXPECT_EQ(saved[0][Person::LastName], ivanov);
}

}  // namespace
}  // namespace zentalo::testing
