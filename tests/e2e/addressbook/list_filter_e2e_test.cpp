// Zentalo's own filter over the contact list, typed into as a user types:
// the rows it shows, their numbers, the status bar's count, Delete on a
// filtered row, and Esc bringing every row back with the selection kept.
#include "tests/e2e/addressbook/book_session.h"

namespace zentalo::testing {
namespace {

using namespace zentalo::addressbook;

class ListFilterE2E : public BookSession {
 protected:
  HWND FilterBox() const { return GetDlgItem(frame, protocol::kFilterBoxId); }
  std::string StatusText() const {
    char text[256] = {};
    SendMessageA(GetDlgItem(frame, protocol::kStatusBarId), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
  }
  std::string FilterText() const {
    char text[256] = {};
    SendMessageA(FilterBox(), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
  }
  // Empties the filter and types `text` into it a character at a time,
  // until the field holds it all.
  void TypeFilter(const std::string& text) const {
    SendMessageA(FilterBox(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    for (char c : text) PostMessageA(FilterBox(), WM_CHAR, static_cast<unsigned char>(c), 1);
    EXPECT_TRUE(WaitUntil([&] { return FilterText() == text; })) << text;
  }

  static Person WithFields(Person person, std::initializer_list<std::pair<Person::Field, const char*>> fields) {
    for (const auto& [field, text] : fields) person.Set(field, text);
    return person;
  }
};

TEST_F(ListFilterE2E, TypingShowsTheMatchingRowsAndTheirCountAndEscShowsEveryRowAgain) {
  WriteContacts({
      WithFields(Contact(u8"Jos\u00E9", "", u8"N\u00FA\u00F1ez"), {{Person::HomePhone, "(555) 010-4477"}}),
      WithFields(Contact("Bob", "", "Adams", "Springfield", "12 Maple Avenue"), {{Person::WorkJobTitle, "Plumber"}}),
      Contact("Ann", "", "Smith", "York"),
      WithFields(Contact("Cy", "", "Brown"), {{Person::WorkMobile, "555-9999"}}),
      Contact("Zoe", "", "Young", "Bath"),
  });
  HWND list = StartAndShow();
  ASSERT_NE(list, nullptr);
  ASSERT_NE(FilterBox(), nullptr);
  RemoteListView view(list);
  ASSERT_TRUE(view.ok());
  ASSERT_EQ(view.RowCount(), 5);
  EXPECT_EQ(StatusText(), "Ready");

  struct Case {
    const char* typed;
    std::vector<std::string> lastNames;  // the rows shown, top to bottom
  } cases[] = {
      {"jose", {u8"N\u00FA\u00F1ez"}},            // accents and case ignored
      {"010-4477", {u8"N\u00FA\u00F1ez"}},        // a phone number by its digits
      {"5550104477", {u8"N\u00FA\u00F1ez"}},
      {"maple plumber", {"Adams"}},           // every word, in any field
      {"555", {"Brown", u8"N\u00FA\u00F1ez"}},    // still sorted
      {"nobody", {}},
  };
  for (const Case& c : cases) {
    TypeFilter(c.typed);
    const std::string status = std::to_string(c.lastNames.size()) + " of 5 contacts";
    EXPECT_TRUE(WaitUntil([&] { return StatusText() == status && view.RowCount() == static_cast<int>(c.lastNames.size()); }))
        << c.typed << ": " << StatusText() << " for \"" << FilterText() << "\"";
    EXPECT_EQ(Column(view, 1), c.lastNames) << c.typed;
    std::vector<std::string> numbers;
    for (std::size_t i = 1; i <= c.lastNames.size(); ++i) numbers.push_back(std::to_string(i));
    EXPECT_EQ(Column(view, 0), numbers) << c.typed;  // numbered among the shown rows
  }

  // Delete works on the filtered row: Brown goes, not the second contact of
  // the whole list.
  TypeFilter("555");
  ASSERT_TRUE(WaitUntil([&] { return view.RowCount() == 2 && StatusText() == "2 of 5 contacts"; }));
  view.Select(0);
  ASSERT_TRUE(WaitUntil([&] { return view.SelectedRow() == 0; }));
  Command(ID_CONTACT_DELETE);
  Answer(IDYES);
  ASSERT_TRUE(WaitUntil([&] { return StatusText() == "1 of 4 contacts"; })) << StatusText();
  EXPECT_EQ(Column(view, 1), (std::vector<std::string>{u8"N\u00FA\u00F1ez"}));

  // The row shown is selected; Esc empties the filter and brings every row
  // back with that row still selected.
  view.Select(0);
  ASSERT_TRUE(WaitUntil([&] { return view.SelectedRow() == 0; }));
  SetForegroundWindow(frame);
  PostMessageA(FilterBox(), WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_TRUE(WaitUntil([&] { return view.RowCount() == 4 && StatusText() == "Ready"; })) << StatusText();
  EXPECT_EQ(FilterText(), "");
  EXPECT_EQ(Column(view, 1), (std::vector<std::string>{"Adams", u8"N\u00FA\u00F1ez", "Smith", "Young"}));
  EXPECT_EQ(view.SelectedRow(), 1);
  Close();
  EXPECT_EQ(ReadContacts().size(), 4u);
}

}  // namespace
}  // namespace zentalo::testing
