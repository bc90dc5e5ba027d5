/*
 * Runs the contact commands against an in-memory document and compares what they did, step by
 * step, with an expected list of strings. One recorder plays both partners of the commands: it
 * answers the sheets, questions and dialogs they open, and it observes the document. Both kinds of
 * event land in the same list, so an expectation pins their order as well as their content. A test
 * sets the recorder's answers first, runs a command, then checks the contacts, the modified flag
 * or the list. The first two tests need no document and check the name rules alone.
 */
#include "addressbook/contacts/contact_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "addressbook/contacts/contact_edits.h"
#include "addressbook/store/tests/diskless_document.h"

namespace {

using namespace zentalo::addressbook;

Person Named(const char* first, const char* last = "", const char* company = "") {
  Person p;
  p.Set(Person::FirstName, first);
  p.Set(Person::LastName, last);
  p.Set(Person::WorkCompany, company);
  return p;
}

// One filled name is enough to keep the company out: with just Q as middle name the last name
// stays empty, and Smith stays Smith. The CSV import follows another rule, where a nickname does
// not stop the company from becoming the last name.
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

// The blank belongs to the part after it, so a missing first name leaves it in front: "" with
// Smith gives " Smith". An empty middle or last name adds neither text nor blank.
TEST(ContactEdits, DisplayNameComposedAndFollowedOnlyWhenItBeginsWithTheFirstName) {
  EXPECT_EQ(ComposeDisplayName("John", "", "Smith"), "John Smith");
  EXPECT_EQ(ComposeDisplayName("John", "Q", "Smith"), "John Q Smith");
  EXPECT_EQ(ComposeDisplayName("", "", "Smith"), " Smith");
  EXPECT_EQ(ComposeDisplayName("", "Q", ""), " Q");
  EXPECT_EQ(ComposeDisplayName("", "", ""), "");

  // This is a case-sensitive prefix match, not a match of whole words: Johnny still follows John,
  // but john does not. An empty first name is a prefix of "Dr. J", so that display name follows
  // too.
  EXPECT_TRUE(DisplayNameFollowsNames("", "John"));
  EXPECT_TRUE(DisplayNameFollowsNames("John Smith", "John"));
  EXPECT_TRUE(DisplayNameFollowsNames("Johnny", "John"));
  EXPECT_TRUE(DisplayNameFollowsNames("Dr. J", ""));
  EXPECT_FALSE(DisplayNameFollowsNames("Smith, John", "John"));
  EXPECT_FALSE(DisplayNameFollowsNames("john", "John"));
}

// Records what the commands ask for and what the document tells its
// observers, in order; answers as told.
class Recorder : public ContactCommandActions, public ContactsObserver {
 public:
  std::vector<std::string> calls;
  bool sheetAnswer = true;
  bool yesAnswer = true;
  bool ending = false;
  Person sheetValues;
  // A negative row means that nothing is selected. The row is a place in the list on screen, the
  // number a one-based place in the document, so tests that give them different values fail if a
  // command mixes them up.
  int selectedRow = -1;
  std::uint32_t selectedNumber = 0;
  std::optional<std::string> importFile;
  std::map<std::string, std::string> files;

  // What happens elsewhere while the sheet or the question is open (a
  // sync's result coming in).
  std::function<void()> meanwhile;

  // The first name is logged before `meanwhile` runs, and `person` is written after it. A
  // reference into the document's vector could by then stand for another contact. On cancel
  // `person` stays as it came.
  bool EditInSheet(Person& person) override {
    calls.push_back("sheet " + std::string(person[Person::FirstName]));
    if (meanwhile) meanwhile();
    if (sheetAnswer) person = sheetValues;
    return sheetAnswer;
  }
  // The prefix carries the default button into the list, so a question that changes its default
  // from No to Yes fails the comparison.
  bool AskYesNo(const std::string& question, bool yesIsDefault) override {
    calls.push_back(std::string(yesIsDefault ? "ask (yes) " : "ask ") + question);
    if (meanwhile) meanwhile();
    return yesAnswer;
  }
  void ShowMessage(const std::string& text) override { calls.push_back("message " + text); }
  bool Ending() override { return ending; }
  void Log(const std::string& line) override { calls.push_back("log " + line); }
  // Both outputs are written even without a selection; the return value decides whether they
  // count.
  bool SelectedRow(int& row, std::uint32_t& number) override {
    row = selectedRow;
    number = selectedNumber;
    return selectedRow >= 0;
  }
  void ScrollToContact(std::uint32_t number) override { calls.push_back("show contact " + std::to_string(number)); }
  void ScrollToRow(int row) override { calls.push_back("show row " + std::to_string(row)); }
  void ClearSelection() override { calls.push_back("unselect"); }
  void ShowStatus(const std::string& text) override { calls.push_back("status " + text); }
  std::optional<std::string> AskImportFile() override {
    calls.push_back("open dialog");
    return importFile;
  }
  // A path that is not in the map acts as a file that cannot be opened and leaves `bytes` alone.
  // An entry with empty text is still read successfully, which keeps "unreadable" and "empty"
  // apart in the import test.
  bool ReadImportFile(const std::string& path, std::string& bytes) override {
    const auto it = files.find(path);
    if (it == files.end()) return false;
    bytes = it->second;
    return true;
  }
  const zentalo::CodePage& ImportCodePage() override { return zentalo::Windows1252(); }
  const zentalo::CodePageDecoder& ImportCharsets() override { return zentalo::Windows1252(); }
  bool FilteredCounts(std::size_t& shown, std::size_t& total) override {
    shown = filteredShown;
    total = filteredTotal;
    return filteredTotal != 0;
  }
  // A filter showing `filteredShown` of `filteredTotal`; none while 0.
  std::size_t filteredShown = 0;
  std::size_t filteredTotal = 0;

  void OnContactsChanged(const ContactsChange& change) override {
    // Indexed by the numeric value of the change's kind, so these words must stay in the order of
    // that enumeration. A contact number of 0 is left out: "told all", but "told added 6".
    static const char* const kKinds[] = {"all", "added", "changed", "removed"};
    calls.push_back(std::string("told ") + kKinds[static_cast<int>(change.kind)] +
                    (change.contactNumber != 0 ? " " + std::to_string(change.contactNumber) : std::string()));
  }

 private:
};


std::vector<std::string> FirstNames(const std::vector<Person>& contacts) {
  std::vector<std::string> names;
  for (const Person& p : contacts) names.emplace_back(p[Person::FirstName]);
  return names;
}

// Member order matters: `document` is built from `files` and `host`, `contacts` refers into
// `document`, and `commands` takes both `document` and `recorder`, so it comes last.
class ContactCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    document.contacts() = {Named("A"), Named("B"), Named("C"), Named("D"), Named("E")};
    document.NoteAllContactsReplaced(false);
    // Observing starts after the contacts are in place, so the list is still empty when a test
    // begins. A test that calls SetUp again has to clear it, because the recorder is already
    // listening then.
    document.AddObserver(&recorder);
  }

  NoFiles files;
  NoHost host;
  AddressDoc document{files, host};
  // Writing through this reference changes the document's own vector without telling observers or
  // touching the modified flag.
  std::vector<Person>& contacts = document.contacts();
  Recorder recorder;
  ContactCommands commands{document, recorder};
};

// The sheet opens on an empty person, hence "sheet " without a name. The sheet returns just a
// company, and Add completes it to the last name before the contact is stored as number 6, after
// the five from SetUp.
TEST_F(ContactCommandsTest, AddAppendsThroughTheDocumentAndShowsTheNewContact) {
  recorder.sheetValues = Named("", "", "Acme");
  commands.Add();
  ASSERT_EQ(contacts.size(), 6u);
  EXPECT_EQ(contacts.back()[Person::LastName], "Acme");
  EXPECT_TRUE(document.IsModified());
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"sheet ", "log AddContact", "told added 6", "show contact 6"}));
}

// Neither cancelled command logs, notifies or scrolls; the two sheet entries are the whole trace.
TEST_F(ContactCommandsTest, CancelledSheetsChangeNothing) {
  recorder.sheetAnswer = false;
  commands.Add();
  recorder.selectedRow = 1;
  recorder.selectedNumber = 2;
  commands.Edit();
  EXPECT_EQ(contacts.size(), 5u);
  EXPECT_FALSE(document.IsModified());
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"sheet ", "sheet B"}));
}

// Row 0 with number 4 shows that the number picks the contact: D is edited, not A. The document's
// notice comes before the log line, the other way round than in Add.
TEST_F(ContactCommandsTest, EditChangesTheSelectedContactInPlace) {
  recorder.selectedRow = 0;
  recorder.selectedNumber = 4;
  recorder.sheetValues = Named("Dora", "Zed");
  commands.ViewEdit();
  EXPECT_EQ(FirstNames(contacts), (std::vector<std::string>{"A", "B", "C", "Dora", "E"}));
  EXPECT_TRUE(document.IsModified());
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"sheet D", "told changed 4", "log ViewContact"}));

  // Without a selected row no sheet opens, but View/Edit still logs.
  recorder.calls.clear();
  recorder.selectedRow = -1;
  commands.ViewEdit();
  EXPECT_EQ(recorder.calls, std::vector<std::string>{"log ViewContact"});
}

// The chosen contact must be found again after the sheet or question closes, since its number may
// have shifted. Editing C (3) while A (1) is removed leaves C as number 2, and Cora must land
// there, not on D. If C itself is gone, nothing else may be changed in its place.
TEST_F(ContactCommandsTest, EditAndDeleteActOnTheContactChosenWhateverHappensMeanwhile) {
  struct Case {
    const char* name;
    bool remove;                // Delete, else View/Edit
    std::uint32_t goneMeanwhile;  // the contact removed while the sheet or question is open
    std::vector<std::string> after;
  };
  const std::vector<Case> cases = {
      {"edit, one above removed", false, 1, {"B", "Cora", "D", "E"}},
      {"edit, the contact itself removed", false, 3, {"A", "B", "D", "E"}},
      {"delete, one above removed", true, 2, {"A", "D", "E"}},
      {"delete, the contact itself removed", true, 3, {"A", "B", "D", "E"}},
  };
  for (const Case& c : cases) {
    // Restores the five contacts, because the previous case removed some of them.
    SetUp();
    recorder.calls.clear();
    recorder.selectedRow = 0;
    recorder.selectedNumber = 3;  // C
    recorder.sheetValues = Named("Cora");
    recorder.meanwhile = [&] { document.RemoveContact(c.goneMeanwhile); };
    if (c.remove) {
      commands.Delete();
    } else {
      commands.Edit();
    }
    EXPECT_EQ(FirstNames(contacts), c.after) << c.name;
    const bool gone = c.goneMeanwhile == 3;
    // Compares two truth values, so the status must come last when the contact is gone and must
    // not come last when it is still there.
    EXPECT_EQ(recorder.calls.back() == "status " + std::string(ContactCommands::kContactGoneStatus), gone) << c.name;
  }
}

// Declining keeps all five contacts. Accepting removes by number 3 but scrolls by row 4, and then
// drops the selection. Without a selected row not even the question appears.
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
                                      "told removed 3", "show row 4", "unselect"}));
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
  // The earlier deletion has already set the flag; clearing it shows that deleting from an empty
  // list marks the document modified by itself.
  document.SetModifiedFlag(false);
  commands.DeleteAll();
  EXPECT_TRUE(document.IsModified());
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"ask Are you sure you want to delete ALL contacts?",
                                                      "log DeleteAllContacts", "told all"}));
}

// The filter changes the wording, not the reach: 2 of 5 contacts are shown, yet all 5 go.
TEST_F(ContactCommandsTest, DeleteAllUnderAFilterSaysThatEveryContactGoes) {
  recorder.filteredShown = 2;
  recorder.filteredTotal = 5;
  commands.DeleteAll();
  EXPECT_TRUE(contacts.empty());
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"ask Are you sure you want to delete ALL contacts?\n\nThe filter shows 2 of 5 "
                                      "contacts; all 5 will be deleted.",
                                      "log DeleteAllContacts", "told all"}));
}

// The order is fixed: log, file dialog, reading, question, then the import with one notice however
// many records it holds. A file that cannot be read ends the command before the question.
TEST_F(ContactCommandsTest, ImportAsksReadsAddsAndTellsOnce) {
  const std::string kLog = "log ImportContacts";
  const std::string kReplace = "ask (yes) Would you like to REPLACE duplicate entries that are found?";
  // Fay is new, while B matches the existing B by name. B's company therefore tells the two
  // answers apart: empty when duplicates are skipped, Acme when they are replaced.
  recorder.files["new.csv"] = "First Name,Last Name,Company\r\nFay,Gray,\r\nB,,Acme\r\n";
  // Its one record fills no field, so nothing is added and the document stays unmodified, though
  // observers are told and the finish message appears.
  recorder.files["header.csv"] = "First Name,Last Name\r\n,\r\n";
  recorder.files["empty.csv"] = "";
  // Zentalo's own: a vCard is read as one whatever its name.
  recorder.files["cards.csv"] = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Gray;Fay;;;\r\nEND:VCARD\r\n"
                                "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;B;;;\r\nORG:Acme\r\nEND:VCARD\r\n";
  // `ending` has a default, so the cases can leave it out. The last case sets it together with a
  // No answer, which would otherwise import Fay with duplicates skipped.
  const struct {
    const char* what;
    std::optional<std::string> file;
    bool replace;
    std::vector<std::string> calls;
    std::vector<std::string> names;
    bool modified;
    const char* companyOfB;
    bool ending = false;
  } cases[] = {
      {"cancelled", std::nullopt, true, {kLog, "open dialog"}, {"A", "B", "C", "D", "E"}, false, ""},
      {"unreadable", "missing.csv", true, {kLog, "open dialog", "message Import file could not be opened"},
       {"A", "B", "C", "D", "E"}, false, ""},
      {"empty file: no word", "empty.csv", true, {kLog, "open dialog", kReplace}, {"A", "B", "C", "D", "E"}, false,
       ""},
      {"nothing to add still tells", "header.csv", true,
       {kLog, "open dialog", kReplace, "told all", "message Import finished."}, {"A", "B", "C", "D", "E"}, false, ""},
      {"duplicates skipped", "new.csv", false,
       {kLog, "open dialog", kReplace, "told all", "message Import finished."}, {"A", "B", "C", "D", "E", "Fay"},
       true, ""},
      {"duplicates replaced", "new.csv", true,
       {kLog, "open dialog", kReplace, "told all", "message Import finished."}, {"A", "B", "C", "D", "E", "Fay"},
       true, "Acme"},
      {"vCard duplicates skipped", "cards.csv", false,
       {kLog, "open dialog", kReplace, "told all", "message Import finished."}, {"A", "B", "C", "D", "E", "Fay"},
       true, ""},
      {"vCard duplicates replaced", "cards.csv", true,
       {kLog, "open dialog", kReplace, "told all", "message Import finished."}, {"A", "B", "C", "D", "E", "Fay"},
       true, "Acme"},
      // The program began to end while the question was open: not begun.
      {"question cancelled by the end", "new.csv", false, {kLog, "open dialog", kReplace}, {"A", "B", "C", "D", "E"},
       false, "", true},
  };
  for (const auto& c : cases) {
    // Refilled directly, then the flag and the list are reset, so what a case finds afterwards
    // comes from its own Import.
    contacts = {Named("A"), Named("B"), Named("C"), Named("D"), Named("E")};
    document.SetModifiedFlag(false);
    recorder.calls.clear();
    recorder.importFile = c.file;
    recorder.yesAnswer = c.replace;
    recorder.ending = c.ending;
    commands.Import();
    EXPECT_EQ(recorder.calls, c.calls) << c.what;
    EXPECT_EQ(FirstNames(contacts), c.names) << c.what;
    EXPECT_EQ(document.IsModified(), c.modified) << c.what;
    // B keeps index 1 in each case, because new contacts are appended and a replaced one is
    // overwritten in place.
    EXPECT_EQ(contacts[1][Person::WorkCompany], c.companyOfB) << c.what;
  }
}

}  // namespace
