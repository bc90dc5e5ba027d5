// Adding, changing and deleting contacts as a user does: menu commands, the
// property sheet's edits and buttons, the questions answered, and what ends
// up in the contact file.
#include "tests/e2e/addressbook/book_session.h"

#include <commctrl.h>
#include <prsht.h>
#include "tests/support/message_box_probe.h"

namespace zentalo::testing {
namespace {

using namespace zentalo::addressbook;

constexpr int kAdd = ID_FILE_NEW;
constexpr int kViewEdit = ID_CONTACT_EDIT;
constexpr int kDelete = 32773;
constexpr int kDeleteAll = 32804;

class ContactEditingE2E : public BookSession {
 protected:
  std::vector<std::string> LastNames(const RemoteListView& view) { return Column(view, 1); }
};

TEST_F(ContactEditingE2E, CancelChangesNothingAndMarksNothingModified) {
  WriteContacts({Contact("Ann", "", "Baker")});
  const std::string before = ReadFileBytes(contactFile);
  ASSERT_NE(StartAndShow(), nullptr);
  Command(kAdd);
  HWND sheet = WaitForSheet();
  ASSERT_NE(sheet, nullptr);
  Type(sheet, 0, 2766, "Nobody");
  SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
  ASSERT_TRUE(SheetGone());
  Close();
  EXPECT_EQ(ReadFileBytes(contactFile), before);
  EXPECT_FALSE(Logged("AddContact"));
  EXPECT_FALSE(Logged("SaveChanges"));
}

TEST_F(ContactEditingE2E, AddEditGoDeleteAndDeleteAllReachTheFile) {
  WriteContacts({Contact("Ann", "", "Baker"), Contact("Cy", "", "Dunn"), Contact("Eve", "", "Fox"),
                 Contact("Gus", "", "Hill"), Contact("Ivy", "", "Jones")});
  HWND list = StartAndShow();
  ASSERT_NE(list, nullptr);
  RemoteListView view(list);

  // A contact with only a company sorts under the company.
  Command(kAdd);
  HWND sheet = WaitForSheet();
  ASSERT_NE(sheet, nullptr);
  Type(sheet, 2, 2569, "Eagle Co");
  SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
  ASSERT_TRUE(SheetGone());
  ASSERT_TRUE(WaitUntil([&] { return view.RowCount() == 6; }));
  EXPECT_EQ(LastNames(view), (std::vector<std::string>{"Baker", "Dunn", "Eagle Co", "Fox", "Hill", "Jones"}));
  EXPECT_EQ(view.CellText(2, 15), "Eagle Co");  // Work Company
  EXPECT_TRUE(Logged("AddContact"));

  // A new last name re-sorts the list; "Go" sends the web page as typed.
  view.Select(0);
  Command(kViewEdit);
  sheet = WaitForSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(Text(sheet, 0, 2765), "Ann");
  Type(sheet, 0, 2766, "Zimmer");
  Type(sheet, 1, 2673, "Example.COM/ann");
  HWND home = Page(sheet, 1, 2677);
  PostMessageA(home, WM_COMMAND, MAKEWPARAM(2677, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(home, 2677)));
  ASSERT_TRUE(WaitUntil([&] {
    for (const std::string& text : Received()) {
      if (text == "OPENURL http://Example.COM/ann") return true;
    }
    return false;
  }));
  SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
  ASSERT_TRUE(SheetGone());
  ASSERT_TRUE(WaitUntil([&] { return LastNames(view).back() == "Zimmer"; }));
  EXPECT_TRUE(WaitUntil([&] { return Logged("ViewContact"); }));

  // The third of the (sorted) rows goes; every row still shows its own contact.
  view.Select(2);
  EXPECT_EQ(view.CellText(2, 1), "Fox");
  Command(kDelete);
  Answer(IDNO);
  EXPECT_EQ(view.RowCount(), 6);
  Command(kDelete);
  Answer(IDYES);
  ASSERT_TRUE(WaitUntil([&] { return view.RowCount() == 5; }));
  EXPECT_EQ(LastNames(view), (std::vector<std::string>{"Dunn", "Eagle Co", "Hill", "Jones", "Zimmer"}));
  EXPECT_EQ(Column(view, 2), (std::vector<std::string>{"Cy", "", "Gus", "Ivy", "Ann"}));
  EXPECT_EQ(view.SelectedRow(), -1);
  EXPECT_TRUE(Logged("DeleteContact"));
  Close();

  const std::vector<Person> saved = ReadContacts();
  std::vector<std::string> names;
  for (const Person& p : saved) names.push_back(std::string(p[Person::FirstName]) + " " + std::string(p[Person::LastName]));
  EXPECT_EQ(names, (std::vector<std::string>{"Ann Zimmer", "Cy Dunn", "Gus Hill", "Ivy Jones", " Eagle Co"}));
  EXPECT_EQ(saved[0][Person::HomeWebPage], "Example.COM/ann");
  EXPECT_TRUE(Logged("SaveChanges"));

  // Delete All: No keeps everything, Yes empties the file.
  list = StartAndShow();
  ASSERT_NE(list, nullptr);
  RemoteListView again(list);
  Command(kDeleteAll);
  Answer(IDNO);
  EXPECT_EQ(again.RowCount(), 5);
  Command(kDeleteAll);
  Answer(IDYES);
  ASSERT_TRUE(WaitUntil([&] { return again.RowCount() == 0; }));
  EXPECT_TRUE(Logged("DeleteAllContacts"));
  Close();
  EXPECT_TRUE(ReadContacts().empty());
}

}  // namespace
}  // namespace zentalo::testing
