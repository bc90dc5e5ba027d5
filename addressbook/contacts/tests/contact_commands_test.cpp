#include "addressbook/contacts/contact_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addressbook/contacts/contact_edits.h"

namespace {

using namespace zentalo::addressbook;

Person Named(const char* first, const char* last = "", const char* company = "") {
  Person p;
  p.Set(Person::FirstName, first);
  p.Set(Person::LastName, last);
  p.Set(Person::WorkCompany, company);
  return p;
}

TEST(ContactEdits, CompanyBecomesTheLastNameOnlyWithoutAnyName) {
  struct Case {
    const char* first;
    const char* middle;
    const char* nick;
    const char* last;
    const char* company;
    const char* lastAfter;
  } cases[] = {
      {"", "", "", "", "Acme", "Acme"},  // company only
      {"", "", "Jo", "", "Acme", ""},    // a nickname is a name
      {"Ann", "", "", "", "Acme", ""},
      {"", "Q", "", "", "Acme", ""},
      {"", "", "", "Smith", "Acme", "Smith"},
      {"", "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    Person p;
    p.Set(Person::FirstName, c.first);
    p.Set(Person::MiddleName, c.middle);
    p.Set(Person::Nickname, c.nick);
    p.Set(Person::LastName, c.last);
    p.Set(Person::WorkCompany, c.company);
    ApplyCompanyAsName(p);
    EXPECT_EQ(p[Person::LastName], c.lastAfter) << c.first << "|" << c.nick << "|" << c.company;
  }
}

TEST(ContactEdits, DisplayNameComposedAndFollowedOnlyWhenItBeginsWithTheFirstName) {
  EXPECT_EQ(ComposeDisplayName("John", "", "Smith"), "John Smith");
  EXPECT_EQ(ComposeDisplayName("John", "Q", "Smith"), "John Q Smith");
  EXPECT_EQ(ComposeDisplayName("", "", "Smith"), " Smith");
  EXPECT_EQ(ComposeDisplayName("", "Q", ""), " Q");
  EXPECT_EQ(ComposeDisplayName("", "", ""), "");

  EXPECT_TRUE(DisplayNameFollowsNames("", "John"));
  EXPECT_TRUE(DisplayNameFollowsNames("John Smith", "John"));
  EXPECT_TRUE(DisplayNameFollowsNames("Johnny", "John"));
  EXPECT_TRUE(DisplayNameFollowsNames("Dr. J", ""));
  EXPECT_FALSE(DisplayNameFollowsNames("Smith, John", "John"));
  EXPECT_FALSE(DisplayNameFollowsNames("john", "John"));
}

// Records what the commands ask for, in order; answers as told.
class Recorder : public ContactCommandActions {
 public:
  std::vector<std::string> calls;
  bool sheetAnswer = true;
  bool yesAnswer = true;
  Person sheetValues;
  int selectedRow = -1;
  std::uint32_t selectedNumber = 0;

  bool EditInSheet(Person& person) override {
    calls.push_back("sheet " + std::string(person[Person::FirstName]));
    if (sheetAnswer) person = sheetValues;
    return sheetAnswer;
  }
  bool AskYesNo(const std::string& question) override {
    calls.push_back("ask " + question);
    return yesAnswer;
  }
  void Log(const std::string& line) override { calls.push_back("log " + line); }
  bool SelectedRow(int& row, std::uint32_t& number) override {
    row = selectedRow;
    number = selectedNumber;
    return selectedRow >= 0;
  }
  void RemoveAllRows() override { calls.push_back("remove rows"); }
  void AppendRows(std::uint32_t first, std::uint32_t last) override {
    calls.push_back("rows " + std::to_string(first) + "-" + std::to_string(last));
  }
  void ResortRows() override { calls.push_back("resort"); }
  void RepaintList() override { calls.push_back("repaint"); }
  void ScrollToContact(std::uint32_t number) override { calls.push_back("show contact " + std::to_string(number)); }
  void ScrollToRow(int row) override { calls.push_back("show row " + std::to_string(row)); }
  void ClearSelection() override { calls.push_back("unselect"); }
  void LoadComboBox() override { calls.push_back("combo"); }
  void MarkModified() override { calls.push_back("modified"); }
};

std::vector<std::string> FirstNames(const std::vector<Person>& contacts) {
  std::vector<std::string> names;
  for (const Person& p : contacts) names.emplace_back(p[Person::FirstName]);
  return names;
}

class ContactCommandsTest : public ::testing::Test {
 protected:
  std::vector<Person> contacts{Named("A"), Named("B"), Named("C"), Named("D"), Named("E")};
  Recorder recorder;
  ContactCommands commands{contacts, recorder};
};

TEST_F(ContactCommandsTest, AddAppendsSortsShowsAndRebuildsTheSearchBox) {
  recorder.sheetValues = Named("", "", "Acme");
  commands.Add();
  ASSERT_EQ(contacts.size(), 6u);
  EXPECT_EQ(contacts.back()[Person::LastName], "Acme");
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"sheet ", "log AddContact", "modified", "rows 6-6", "resort",
                                                      "repaint", "show contact 6", "combo"}));
}

TEST_F(ContactCommandsTest, CancelledSheetsChangeNothing) {
  recorder.sheetAnswer = false;
  commands.Add();
  recorder.selectedRow = 1;
  recorder.selectedNumber = 2;
  commands.Edit();
  EXPECT_EQ(contacts.size(), 5u);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"sheet ", "sheet B"}));
}

TEST_F(ContactCommandsTest, EditChangesTheSelectedContactInPlace) {
  recorder.selectedRow = 0;
  recorder.selectedNumber = 4;
  recorder.sheetValues = Named("Dora", "Zed");
  commands.ViewEdit();
  EXPECT_EQ(FirstNames(contacts), (std::vector<std::string>{"A", "B", "C", "Dora", "E"}));
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"sheet D", "modified", "combo", "resort", "log ViewContact"}));

  // Without a selected row no sheet opens, but View/Edit still logs.
  recorder.calls.clear();
  recorder.selectedRow = -1;
  commands.ViewEdit();
  EXPECT_EQ(recorder.calls, std::vector<std::string>{"log ViewContact"});
}

TEST_F(ContactCommandsTest, DeletingContactThreeOfFiveRenumbersTheRest) {
  recorder.selectedRow = 4;
  recorder.selectedNumber = 3;
  recorder.yesAnswer = false;
  commands.Delete();
  EXPECT_EQ(contacts.size(), 5u);

  recorder.calls.clear();
  recorder.yesAnswer = true;
  commands.Delete();
  // Numbers 4 and 5 became 3 and 4: rows 1-4 point at A, B, D, E.
  EXPECT_EQ(FirstNames(contacts), (std::vector<std::string>{"A", "B", "D", "E"}));
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"ask Are you sure you want to delete the selected contact?", "log DeleteContact",
                                      "remove rows", "modified", "rows 1-4", "resort", "repaint", "show row 4",
                                      "unselect", "combo"}));
  recorder.calls.clear();
  recorder.selectedRow = -1;
  commands.Delete();
  EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(ContactCommandsTest, DeleteAllAsksEvenWhenEmpty) {
  recorder.yesAnswer = false;
  commands.DeleteAll();
  EXPECT_EQ(contacts.size(), 5u);
  recorder.yesAnswer = true;
  commands.DeleteAll();
  EXPECT_TRUE(contacts.empty());
  recorder.calls.clear();
  commands.DeleteAll();
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"ask Are you sure you want to delete ALL contacts?", "log DeleteAllContacts",
                                      "remove rows", "modified", "repaint", "combo"}));
}

}  // namespace
