// The quick-dial search box in a real main window over a real document,
// with a companion that records every request the address book makes.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "addressbook/listctrl/settings_store.h"
#include "addressbook/shell/search_entries.h"
#include "addressbook/shell/tests/recording_companion_peer.h"
#include "addressbook/shell/search_entry_list.h"
#include "addressbook/shell/win/main_frame.h"
#include "addressbook/shell/win/search_entry_order.h"
#include "addressbook/shell/win/tests/frame_over_file.h"
#include "addressbook/store/contact_file.h"
#include "addressbook/store/tests/recording_host.h"
#include "addressbook/store/win/contact_file_system_win32.h"
#include "platform/application.h"
#include "platform/text_edge.h"
#include "resources/zentalo_resource.h"
#include "tests/support/test_files.h"

namespace {

using namespace zentalo::addressbook;

using zentalo::testing::WriteFileBytes;

// Runs the message loop as the program does (the search box watches its
// input there) until `condition` holds or two seconds have passed.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(2)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (zentalo::platform::Application::PreTranslate(msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}
void Pump() {
  PumpUntil([] { return false; }, std::chrono::milliseconds(50));
}

Person Contact(const std::string& first, const std::string& last, const std::string& homePhone,
                const std::string& company = "") {
  Person person;
  person.Set(Person::FirstName, first);
  person.Set(Person::LastName, last);
  person.Set(Person::HomePhone, homePhone);
  person.Set(Person::WorkCompany, company);
  return person;
}

// Names a sorted box must order with care: case, apostrophes, hyphens,
// blanks, accents, other scripts (UTF-8), digits and signs; with twins
// whose entries are the same text.
std::vector<Person> TrickyContacts() {
  const char* firsts[] = {"Ann", "ann", "ANN", "Bo", "D'Arcy", "Jean-Luc", u8"\u00C9mile", u8"Zo\u00EB", "al", "Al ",
                          "1st", "_x", u8"\u0414\u043C\u0438\u0442\u0440\u0438\u0439", u8"\u0141ukasz", "Emile"};
  const char* lasts[] = {"O'Brien", "OBrien", "O Brien", "Smith-Jones", "Smithjones", "smith", "de la Cruz",
                         u8"\u00C6sir", "Zz", "z-z", "$mith", "{C}", u8"\u6771\u4EAC", u8"\u00D6zt\u00FCrk"};
  std::vector<Person> contacts;
  unsigned seed = 7;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int i = 0; i < 300; ++i) {
    const std::string first = firsts[next() % std::size(firsts)];
    const std::string last = lasts[next() % std::size(lasts)];
    const std::string company = next() % 3 == 0 ? std::string(lasts[next() % std::size(lasts)]) + " Ltd" : "";
    Person p = Contact(first, last, "555-" + std::to_string(1000 + next() % 9000), company);
    if (next() % 4 == 0) p.Set(Person::Nickname, firsts[next() % std::size(firsts)]);
    if (next() % 2 == 0) p.Set(Person::WorkMobile, "+1 (212) " + std::to_string(next() % 1000));
    contacts.push_back(p);
    if (i % 50 == 0) contacts.push_back(p);  // a twin
  }
  return contacts;
}

// A sorted box of the same kind as the search box, to compare with: its
// texts are UTF-16, ours UTF-8.
class ReferenceBox {
 public:
  explicit ReferenceBox(HWND parent)
      : box_(CreateWindowExW(0, WC_COMBOBOXW, L"", WS_CHILD | CBS_SIMPLE | CBS_SORT | WS_VSCROLL, 0, 0, 100, 100, parent,
                             nullptr, GetModuleHandleW(nullptr), nullptr)) {}
  ~ReferenceBox() { DestroyWindow(box_); }
  HWND hwnd() const { return box_; }
  void Add(const std::string& text) {
    SendMessageW(box_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(zentalo::platform::Widen(text).c_str()));
  }
  std::string Text(LRESULT entry) const {
    if (entry < 0) return "(none)";
    wchar_t buffer[512] = {};
    SendMessageW(box_, CB_GETLBTEXT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(buffer));
    char utf8[2048] = {};
    WideCharToMultiByte(CP_UTF8, 0, buffer, -1, utf8, sizeof utf8, nullptr, nullptr);
    return utf8;
  }
  LRESULT Find(const std::string& prefix, int start) const {
    return SendMessageW(box_, CB_FINDSTRING, static_cast<WPARAM>(start),
                        reinterpret_cast<LPARAM>(zentalo::platform::Widen(prefix).c_str()));
  }
  // Whether the box holds the two texts equal.
  bool Same(const std::string& a, const std::string& b) const {
    const LCID locale = static_cast<LCID>(SendMessageW(box_, CB_GETLOCALE, 0, 0));
    const std::wstring x = zentalo::platform::Widen(a);
    const std::wstring y = zentalo::platform::Widen(b);
    return CompareStringW(locale, NORM_IGNORECASE, x.c_str(), -1, y.c_str(), -1) == CSTR_EQUAL;
  }

 private:
  HWND box_;
};

class QuickDialComboTest : public ::testing::Test, public FrameOverFile {
 protected:
  QuickDialComboTest() : FrameOverFile("Contacts$1.dat") {}
  void Open(const std::vector<Person>& contacts) {
    std::string bytes;
    ASSERT_TRUE(WriteContactFile(contacts, bytes));
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    ASSERT_TRUE(document.Open(path));
    ASSERT_TRUE(frame.CreateHidden());
    frame.OnDocumentOpened();
    SetWindowPos(frame.hwnd(), nullptr, 0, 0, 1000, 600, SWP_NOMOVE | SWP_NOZORDER);
    ShowWindow(frame.hwnd(), SW_SHOWNORMAL);
    Pump();
  }
  void TearDown() override { frame.Destroy(); }

  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < searchBox.EntryCount(); ++i) texts.push_back(searchBox.EntryText(i));
    return texts;
  }
  // Types as a keyboard does: one character at a time into the edit field.
  void Type(const std::string& text) {
    for (char c : text) {
      PostMessageA(searchBox.EditWindow(), WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    Pump();
  }
  void PressEnter() {
    PostMessageA(searchBox.EditWindow(), WM_KEYDOWN, VK_RETURN, 1);
    PostMessageA(searchBox.EditWindow(), WM_KEYUP, VK_RETURN, 0xC0000001);
    Pump();
  }
  // The first entry in list order beginning with `prefix`, in any case.
  int FirstBeginningWith(std::string prefix) const {
    auto lower = [](std::string text) {
      for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return text;
    };
    prefix = lower(prefix);
    const std::vector<std::string> texts = BoxTexts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (lower(texts[i].substr(0, prefix.size())) == prefix) return static_cast<int>(i);
    }
    return -1;
  }
  static std::string NumberOf(const std::string& entry) { return *NumberFromEditText(entry); }
};

TEST_F(QuickDialComboTest, FilledInTheSortedBoxsOwnOrderWithEveryEntryAndItsContact) {
  const std::vector<Person> contacts = TrickyContacts();
  Open(contacts);
  const std::vector<SearchEntry> entries = BuildSearchEntries(contacts);
  ASSERT_EQ(searchBox.EntryCount(), static_cast<int>(entries.size()));

  // The same entries added one by one, in array order, into a sorted box of
  // the same kind: the order that box makes for itself.
  ReferenceBox reference(frame.hwnd());
  ASSERT_NE(reference.hwnd(), nullptr);
  for (const SearchEntry& e : entries) reference.Add(e.text);
  // Position by position the same entry, as the box compares them: entries
  // it holds equal (the same text in another case) may stand in another
  // order among themselves, which depends on the order they were added in.
  const std::vector<std::string> texts = BoxTexts();
  ASSERT_EQ(texts.size(), entries.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string expected = reference.Text(static_cast<LRESULT>(i));
    ASSERT_TRUE(reference.Same(texts[i], expected))
        << "entry " << i << ": \"" << texts[i] << "\" where the box has \"" << expected << "\"";
  }

  // Every entry stands with its own contact's index.
  std::vector<std::pair<std::string, std::uint32_t>> shown;
  for (int i = 0; i < searchBox.EntryCount(); ++i) shown.emplace_back(searchBox.EntryText(i), searchBox.EntryContactIndex(i));
  std::vector<std::pair<std::string, std::uint32_t>> built;
  for (const SearchEntry& e : entries) built.emplace_back(e.text, e.contactIndex);
  std::sort(shown.begin(), shown.end());
  std::sort(built.begin(), built.end());
  EXPECT_EQ(shown, built);
}

// The box answers as a sorted combo box of the same entries does: the
// same order, the same entry found for a typed beginning, rows as high.
TEST_F(QuickDialComboTest, AnswersAsARealSortedComboBoxOfTheSameEntries) {
  struct Name {
    const char* first;
    const char* last;
    const char* company;
  };
  const Name names[] = {
      {"Ann", "Lee", ""},          {"ann", "lee", ""},         {"ANN", "LEE", "Lee"},     {" Al", "Ray", ""},
      {"  bo", "Day", ""},         {"D'Arcy", "O'Brien", ""},  {"Darcy", "OBrien", ""},   {"Jean-Luc", "Smith-Jones", ""},
      {"Jeanluc", "Smithjones", "Acme"}, {u8"\u00C9mile", u8"\u00C6sir", ""}, {"emile", "Aesir", ""},
      {u8"Zo\u00EB", u8"M\u00FCller", ""}, {"Zoe", "Muller", u8"M\u00FCller GmbH"}, {"[Max", "Plank", ""},
      {"[-max", "Born", ""},    {"Max", "Plank", "Plank"},
      {u8"\u0414\u043C\u0438\u0442\u0440\u0438\u0439", u8"\u0418\u0432\u0430\u043D\u043E\u0432", ""},
      {u8"\u0141ukasz", "Nowak", ""}, {u8"\u592A\u90CE", u8"\u6771\u4EAC", ""},
      {"_x", "$mith", "{C} Co"},   {"1st", "Zz", ""},          {"", "", "A Very Long Company Name Ltd"}, {"al", "Ray", ""},
  };
  std::vector<Person> contacts;
  for (std::size_t i = 0; i < std::size(names); ++i) {
    contacts.push_back(Contact(names[i].first, names[i].last, "555-" + std::to_string(100 + i), names[i].company));
  }
  Open(contacts);
  const std::vector<SearchEntry> entries = BuildSearchEntries(contacts);
  ReferenceBox reference(frame.hwnd());
  ASSERT_NE(reference.hwnd(), nullptr);
  for (const SearchEntry& e : entries) reference.Add(e.text);
  // Read as a caller of a Unicode box reads: the length in UTF-16 units,
  // then a buffer of as many and the end mark, which is never overrun.
  auto text = [](HWND box, LRESULT entry) {
    if (entry < 0) return std::string("(none)");
    const LRESULT length = SendMessageW(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(entry), 0);
    if (length < 0) return std::string("(no length)");
    std::wstring buffer(static_cast<std::size_t>(length) + 2, L'#');
    const LRESULT read = SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(buffer.data()));
    EXPECT_EQ(read, length);
    EXPECT_EQ(buffer[static_cast<std::size_t>(length) + 1], L'#');
    return zentalo::platform::Narrow(buffer.substr(0, static_cast<std::size_t>(read < 0 ? 0 : read)));
  };

  ASSERT_EQ(SendMessageA(searchBox.hwnd(), CB_GETCOUNT, 0, 0), SendMessageA(reference.hwnd(), CB_GETCOUNT, 0, 0));
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    EXPECT_TRUE(reference.Same(text(searchBox.hwnd(), i), reference.Text(i)))
        << "entry " << i << ": \"" << text(searchBox.hwnd(), i) << "\" where the box has \"" << reference.Text(i) << "\"";
    EXPECT_EQ(SendMessageW(searchBox.hwnd(), CB_GETLBTEXTLEN, i, 0), SendMessageW(reference.hwnd(), CB_GETLBTEXTLEN, i, 0));
  }

  struct Find {
    const char* prefix;
    int start;
  };
  const Find finds[] = {{"a", -1},       {"ann", -1},   {"ANN L", -1}, {"ann", 2},      {" a", -1},    {"  B", -1},
                        {"o'b", -1},     {"ob", -1},    {"d'", -1},    {"darcy", -1},   {"jean-", -1}, {"jeanl", -1},
                        {u8"\u00C9", -1}, {"e", -1},   {u8"\u00E9mile", -1}, {u8"\u00C6", -1}, {"ae", -1}, {u8"m\u00FC", -1},
                        {u8"\u0434\u043C", -1}, {u8"\u0414", -1}, {u8"\u0142", -1}, {"l", -1}, {u8"\u6771", -1},
                        {"mu", -1},      {"max", -1},   {"max", 5},    {"[", -1},       {"[-m", -1},   {"plank", -1},
                        {"$", -1},       {"{", -1},     {"_", -1},     {"1", -1},       {"zz", -1},    {"a very long company", -1},
                        {"lee, ann", -1}, {"x", -1},    {"", -1},      {"z", 40},       {"ray", 1000}};
  for (const Find& f : finds) {
    const std::wstring prefix = zentalo::platform::Widen(f.prefix);
    const LRESULT ours = SendMessageW(searchBox.hwnd(), CB_FINDSTRING, static_cast<WPARAM>(f.start),
                                      reinterpret_cast<LPARAM>(prefix.c_str()));
    const LRESULT real = reference.Find(f.prefix, f.start);
    EXPECT_EQ(ours < 0, real < 0) << "\"" << f.prefix << "\" after " << f.start;
    EXPECT_TRUE(reference.Same(text(searchBox.hwnd(), ours), reference.Text(real)))
        << "\"" << f.prefix << "\" after " << f.start << ": \"" << text(searchBox.hwnd(), ours) << "\" where the box finds \""
        << reference.Text(real) << "\"";
  }

  // Selecting from outside shows the entry in the edit field, as the box does.
  for (const int entry : {0, 7, static_cast<int>(entries.size()) - 1}) {
    ASSERT_EQ(SendMessageA(searchBox.hwnd(), CB_SETCURSEL, entry, 0), entry);
    EXPECT_EQ(SendMessageA(searchBox.hwnd(), CB_GETCURSEL, 0, 0), entry);
    EXPECT_EQ(searchBox.EditText(), searchBox.EntryText(entry));
    EXPECT_EQ(static_cast<std::uint32_t>(SendMessageA(searchBox.hwnd(), CB_GETITEMDATA, entry, 0)),
              searchBox.EntryContactIndex(entry));
  }

  // Rows as high as the box's in the same font.
  SendMessageA(reference.hwnd(), WM_SETFONT, SendMessageA(searchBox.hwnd(), WM_GETFONT, 0, 0), FALSE);
  EXPECT_EQ(SendMessageA(searchBox.hwnd(), CB_GETITEMHEIGHT, 0, 0), SendMessageA(reference.hwnd(), CB_GETITEMHEIGHT, 0, 0));
}

// After one contact was added, changed or removed the box holds the very
// entries, in the very order and with the same contacts, that building
// them all from the document gives; each change loads the box once.
TEST_F(QuickDialComboTest, AChangeOfOneContactLeavesTheEntriesABuildOfAllWouldGive) {
  std::vector<Person> contacts = TrickyContacts();
  Open(contacts);
  Person noNumber = Contact("No", "Number", "");
  Person caseTwin = contacts[3];
  caseTwin.Set(Person::FirstName, "aNN");
  caseTwin.Set(Person::LastName, "o'brien");
  enum class Do { kAdd, kChange, kRemove };
  struct Change {
    Do what;
    std::uint32_t number;  // of the contact changed or removed
    Person person;
  };
  const std::uint32_t count = static_cast<std::uint32_t>(contacts.size());
  const Change changes[] = {
      {Do::kAdd, 0, contacts[0]},             // a twin, after its original
      {Do::kAdd, 0, Contact("Aaron", "Aa", "1", "Zz Ltd")},
      {Do::kChange, 1, contacts[10]},         // now a twin of a later one
      {Do::kChange, 50, caseTwin},
      {Do::kChange, 60, noNumber},            // no entries left
      {Do::kRemove, 1, Person()},             // every contact moves up
      {Do::kRemove, 60, Person()},            // one without entries
      {Do::kRemove, count - 5, Person()},
      {Do::kAdd, 0, noNumber},
      {Do::kChange, 2, contacts[2]},          // the same values again
      {Do::kRemove, 3, Person()},
  };
  for (std::size_t step = 0; step < std::size(changes); ++step) {
    const Change& change = changes[step];
    if (change.what == Do::kAdd) document.AddContact(change.person);
    if (change.what == Do::kChange) document.ReplaceContact(change.number, change.person);
    if (change.what == Do::kRemove) document.RemoveContact(change.number);

    SearchEntryList whole;
    whole.Build(document.contacts());
    whole.SetOrder(SortedListBoxOrder(whole, ListBoxCollation(static_cast<LCID>(
                                                  SendMessageA(searchBox.hwnd(), CB_GETLOCALE, 0, 0)))));
    ASSERT_EQ(SendMessageA(searchBox.hwnd(), CB_GETCOUNT, 0, 0), whole.Count()) << "change " << step;
    for (int i = 0; i < whole.Count(); ++i) {
      ASSERT_EQ(searchBox.EntryText(i), std::string(whole.Text(i))) << "change " << step << ", entry " << i;
      ASSERT_EQ(searchBox.EntryContactIndex(i), whole.ContactIndex(i)) << "change " << step << ", entry " << i;
    }
    EXPECT_EQ(companion.Only("Log ").size(), step + 2) << "change " << step;
  }
}

// A large address book's entries are built on a thread of their own at
// start: the box shows them, with the log line, once they are ready; a
// change before then loads the box at once, the open's log line first.
TEST_F(QuickDialComboTest, ALargeAddressBooksEntriesComeFromTheirOwnThreadAsALoadWouldMakeThem) {
  std::vector<Person> contacts;
  for (std::size_t i = 0; i < CQuickDialCombo::kBackgroundLoadFrom; ++i) {
    contacts.push_back(Contact("N" + std::to_string(i * 7919 % 10007), "L" + std::to_string(i % 97),
                               "555-" + std::to_string(i), i % 5 == 0 ? "Co" : ""));
  }
  std::string bytes;
  ASSERT_TRUE(WriteContactFile(contacts, bytes));
  ASSERT_TRUE(WriteFileBytes(path, bytes));
  ASSERT_TRUE(document.Open(path));
  ASSERT_TRUE(frame.CreateHidden());
  const auto loaded = [&] {
    const std::vector<std::string> lines = companion.Only("Log ");
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), "Log LoadComboBox"));
  };

  struct Case {
    bool changeAtOnce;
    std::size_t logLines;
  };
  for (const Case c : {Case{false, 1}, Case{true, 3}}) {
    if (c.changeAtOnce) {
      // A second start over the same frame: the box loads in the background again.
      searchBox.LoadComboBoxInBackground(document);
      ASSERT_TRUE(searchBox.LoadPending());
      // The frame follows the document: the box is told of the change.
      document.AddContact(Contact("Aa", "Added", "1"));
    } else {
      frame.OnDocumentOpened();
      ASSERT_TRUE(searchBox.LoadPending());
      EXPECT_EQ(loaded(), 0u);
    }
    ASSERT_TRUE(PumpUntil([&] { return !searchBox.LoadPending() && loaded() >= c.logLines; },
                          std::chrono::seconds(60)));
    Pump();
    EXPECT_EQ(loaded(), c.logLines) << ::testing::PrintToString(companion.Only("Log "));

    SearchEntryList whole;
    whole.Build(document.contacts());
    whole.SetOrder(SortedListBoxOrder(
        whole, ListBoxCollation(static_cast<LCID>(SendMessageA(searchBox.hwnd(), CB_GETLOCALE, 0, 0)))));
    ASSERT_EQ(SendMessageA(searchBox.hwnd(), CB_GETCOUNT, 0, 0), whole.Count());
    for (int i = 0; i < whole.Count(); ++i) {
      ASSERT_EQ(searchBox.EntryText(i), std::string(whole.Text(i))) << "entry " << i;
      ASSERT_EQ(searchBox.EntryContactIndex(i), whole.ContactIndex(i)) << "entry " << i;
    }
  }
}

TEST_F(QuickDialComboTest, CourierTwelveEachLoadWithThePreviousFontReleasedAndTheLogLine) {
  Open({Contact("Ann", "Lee", "1")});
  auto font = [&] { return reinterpret_cast<HFONT>(SendMessageA(searchBox.hwnd(), WM_GETFONT, 0, 0)); };
  const HFONT first = font();
  LOGFONTA described{};
  ASSERT_EQ(GetObjectA(first, sizeof described, &described), static_cast<int>(sizeof described));
  EXPECT_EQ(described.lfHeight, 12);
  EXPECT_STREQ(described.lfFaceName, "Courier");
  EXPECT_EQ(described.lfWeight, 0);
  EXPECT_EQ(companion.Only("Log "), std::vector<std::string>{"Log LoadComboBox"});

  document.contacts().push_back(Contact("Bo", "Ray", "2"));
  searchBox.LoadComboBox(document);
  EXPECT_NE(font(), first);
  EXPECT_EQ(GetObjectType(first), 0u);  // released
  EXPECT_EQ(searchBox.EntryCount(), 4);
  EXPECT_EQ(companion.Only("Log "), std::vector<std::string>(2, "Log LoadComboBox"));
}

TEST_F(QuickDialComboTest, TypingSelectsTheFirstEntryBeginningWithTheTextInAnyCaseAndKeepsTheText) {
  Open({Contact("Ann", "Lee", "111"), Contact("Bob", "Smith", "222"), Contact("Al", "Smithers", "333"),
        Contact("Cy", "Smith", "444")});
  ASSERT_GT(searchBox.EntryCount(), 0);
  searchBox.SetEditText("");
  Type("sMi");
  EXPECT_EQ(searchBox.EditText(), "sMi");
  EXPECT_EQ(searchBox.SelectedEntry(), FirstBeginningWith("smi"));
  EXPECT_EQ(searchBox.EntryText(searchBox.SelectedEntry()).substr(0, 12), "Smith, Bob  ");
  Type("thers");
  EXPECT_EQ(searchBox.EntryText(searchBox.SelectedEntry()).substr(0, 15), "Smithers, Al   ");
  Type("x");
  EXPECT_EQ(searchBox.SelectedEntry(), -1);
  PostMessageA(searchBox.EditWindow(), WM_CHAR, VK_BACK, 1);
  Pump();
  EXPECT_EQ(searchBox.EditText(), "sMithers");
  EXPECT_EQ(searchBox.SelectedEntry(), FirstBeginningWith("smithers"));
}

TEST_F(QuickDialComboTest, EnterDialsTheEntryTheTypedTextSelectedAndNothingIsLogged) {
  Open({Contact("Ann", "Lee", "(555) 010-0100"), Contact("Bob", "Smith", "222")});
  searchBox.SetEditText("");
  const std::size_t before = companion.requests.size();
  Type("lee");
  PressEnter();
  EXPECT_EQ(std::vector<std::string>(companion.requests.begin() + static_cast<long>(before), companion.requests.end()),
            std::vector<std::string>{"Dial (555) 010-0100"});
  // The chosen entry now shows in the edit field.
  EXPECT_EQ(NumberOf(searchBox.EditText()), "(555) 010-0100");
  EXPECT_EQ(searchBox.EditText().substr(0, 8), "Lee, Ann");
}

TEST_F(QuickDialComboTest, NothingIsDialedWithoutASelectedEntryOrANumber) {
  Open({Contact("Ann", "Lee", "111")});
  for (const char* text : {"", "zzz", "]: 111"}) {
    searchBox.SetEditText("");
    Type(text);
    PressEnter();
    SendMessageA(frame.hwnd(), WM_COMMAND, MAKEWPARAM(ID_CALL_RIGHT, BN_CLICKED), 0);
    EXPECT_EQ(companion.Only("Dial "), std::vector<std::string>{}) << text;
  }
}

TEST_F(QuickDialComboTest, ADoubleClickOnAnEntryAndTheCallButtonsDialIt) {
  Open({Contact("Ann", "Lee", "111"), Contact("Bob", "Ray", "222"), Contact("Cy", "Day", "333")});
  HWND list = searchBox.ListWindow();
  ASSERT_NE(list, nullptr);
  RECT item{};
  ASSERT_NE(SendMessageA(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item)), LB_ERR);
  const std::string third = searchBox.EntryText(2);
  const LPARAM at = MAKELPARAM(item.left + 5, (item.top + item.bottom) / 2);
  PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(list, WM_LBUTTONUP, 0, at);
  PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  PostMessageA(list, WM_LBUTTONUP, 0, at);
  ASSERT_TRUE(PumpUntil([&] { return !companion.Only("Dial ").empty(); }));
  EXPECT_EQ(companion.Only("Dial "), std::vector<std::string>{"Dial " + NumberOf(third)});
  EXPECT_EQ(searchBox.EditText(), third);

  HWND toolbar = GetDlgItem(frame.hwnd(), ID_TOOLBAR);
  SendMessageA(frame.hwnd(), WM_COMMAND, MAKEWPARAM(ID_CALL_LEFT, BN_CLICKED), reinterpret_cast<LPARAM>(toolbar));
  SendMessageA(frame.hwnd(), WM_COMMAND, MAKEWPARAM(ID_CALL_RIGHT, BN_CLICKED), reinterpret_cast<LPARAM>(toolbar));
  EXPECT_EQ(companion.Only("Dial "), std::vector<std::string>(3, "Dial " + NumberOf(third)));
}

TEST_F(QuickDialComboTest, AnEditTextLongerThanItsBufferIsNeverDialedCut) {
  const std::string longNumber(250, '7');
  Open({Contact("Ann", "Lee", longNumber)});
  searchBox.SetEditText("");
  Type("lee");
  PressEnter();
  EXPECT_EQ(companion.Only("Dial "), std::vector<std::string>{});
}

TEST_F(QuickDialComboTest, ASelectedEntryScrollsTheContactListToItsContactOnce) {
  std::vector<Person> contacts;
  for (int i = 0; i < 200; ++i) {
    char last[16];
    wsprintfA(last, "Name%03d", i);
    contacts.push_back(Contact("", last, std::to_string(i)));
  }
  Open(contacts);
  CReportListCtrl& list = frame.view().list();
  auto visible = [&](int row) {
    const int top = static_cast<int>(SendMessageA(list.hwnd(), LVM_GETTOPINDEX, 0, 0));
    const int page = static_cast<int>(SendMessageA(list.hwnd(), LVM_GETCOUNTPERPAGE, 0, 0));
    return row >= top && row < top + std::max(page, 1);
  };
  const int row = list.FindRow(180 + 1);
  ASSERT_GE(row, 0);
  ASSERT_FALSE(visible(row));
  searchBox.SetEditText("");
  Type("name180");
  PostMessageA(searchBox.EditWindow(), WM_KEYUP, 'A', 0xC0000001);  // the next message to the box
  EXPECT_TRUE(PumpUntil([&] { return visible(row); }));

  // Scrolled only when the selection changes: the user's own scrolling stays.
  SendMessageA(list.hwnd(), LVM_ENSUREVISIBLE, 0, FALSE);
  PostMessageA(searchBox.EditWindow(), WM_KEYUP, 'A', 0xC0000001);
  Pump();
  EXPECT_FALSE(visible(row));
}

}  // namespace
