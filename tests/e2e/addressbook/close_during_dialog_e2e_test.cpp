// The address book told to end (the companion's CLOSE when the telephone
// is unplugged, or the companion gone) while it shows the property sheet, a
// question or a file dialog: it ends cleanly, with the contacts as they
// stood when the question came, every earlier change on disk and nothing
// logged after its last save.
#include "tests/e2e/addressbook/book_session.h"

#include <memory>

namespace zentalo::testing {
namespace {

constexpr int kAdd = 57600;
constexpr int kViewEdit = 32783;
constexpr int kDelete = 32773;
constexpr int kDeleteAll = 32804;
constexpr int kImport = 32778;
constexpr int kOpenContactFile = 57601;
constexpr int kFirstName = 2765;
constexpr int kLastName = 2766;
constexpr int kFileNameBox = 0x47C;

class CloseDuringDialogE2E;

// What is open when the end comes, and how it comes.
struct OpenDialogCase {
  const char* name;
  void (CloseDuringDialogE2E::*open)();
  bool companionEnds;  // else the companion sends CLOSE
};

class CloseDuringDialogE2E : public BookSession, public ::testing::WithParamInterface<OpenDialogCase> {
 public:
  void NewContactSheet() { SheetWithLastName(kAdd, "Never"); }
  void ViewEditSheet() {
    view->Select(0);
    SheetWithLastName(kViewEdit, "Changed");
  }
  void DeleteQuestion() {
    view->Select(0);
    Command(kDelete);
    WaitForQuestion("Are you sure you want to delete the selected contact?");
  }
  void DeleteAllQuestion() {
    Command(kDeleteAll);
    WaitForQuestion("Are you sure you want to delete ALL contacts?");
  }
  void ImportFileDialog() {
    Command(kImport);
    WaitForFileDialog();
  }
  void ImportDuplicatesQuestion() {
    const std::string csv = temp.path() + "more.csv";
    ASSERT_TRUE(WriteFileBytes(csv, "First Name,Last Name\r\nAnn,Baker\r\nGus,Hill\r\n"));
    Command(kImport);
    HWND dialog = WaitForFileDialog();
    ASSERT_NE(dialog, nullptr);
    SendMessageA(GetDlgItem(dialog, kFileNameBox), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(csv.c_str()));
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    WaitForQuestion("Would you like to REPLACE duplicate entries that are found?");
  }
  void ContactFileDialog() {
    Command(kOpenContactFile);
    WaitForFileDialog();
  }

 protected:
  // The property sheet that `command` opens, with `lastName` typed into
  // its first page and left unapplied.
  void SheetWithLastName(int command, const char* lastName) {
    Command(command);
    HWND sheet = WaitForSheet();
    ASSERT_NE(sheet, nullptr);
    Type(sheet, 0, kLastName, lastName);
  }
  void WaitForQuestion(const std::string& text) {
    EXPECT_TRUE(WaitUntil([&] {
      HWND box = FindMessageBox("Zentalo");
      return box != nullptr && MessageBoxText(box) == text;
    })) << text;
  }
  HWND WaitForFileDialog() {
    HWND dialog = nullptr;
    EXPECT_TRUE(WaitUntil([&] {
      dialog = FindWindowA("#32770", "Open");
      return dialog != nullptr && GetDlgItem(dialog, kFileNameBox) != nullptr;
    }));
    return dialog;
  }
  // First and last name of every contact in the file, in file order.
  std::vector<std::string> SavedNames() const {
    std::vector<std::string> names;
    for (const Person& p : ReadContacts()) {
      names.push_back(std::string(p[Person::FirstName]) + " " + std::string(p[Person::LastName]));
    }
    return names;
  }

  std::unique_ptr<RemoteListView> view;
};

TEST_P(CloseDuringDialogE2E, EndsCleanlyWithEveryEarlierChangeSavedAndNothingAfter) {
  WriteContacts({Contact("Ann", "", "Baker"), Contact("Cy", "", "Dunn")});
  HWND list = StartAndShow();
  ASSERT_NE(list, nullptr);
  view = std::make_unique<RemoteListView>(list);

  // A contact added before the end must reach the file.
  Command(kAdd);
  HWND sheet = WaitForSheet();
  ASSERT_NE(sheet, nullptr);
  Type(sheet, 0, kFirstName, "Eve");
  Type(sheet, 0, kLastName, "Fox");
  SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
  ASSERT_TRUE(SheetGone());
  ASSERT_TRUE(WaitUntil([&] { return view->RowCount() == 3 && Logged("AddContact"); }));

  (this->*GetParam().open)();
  if (HasFatalFailure()) return;
  const std::size_t before = Received().size();
  if (GetParam().companionEnds) {
    // The address book's watchdog finds the call status window gone.
    PostMessageA(FindCallStatusWindow(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(companion.WaitForExit(10000));
  } else {
    SendCommand(FindAddressBookWindow(), "CLOSE");
  }
  DWORD code = 999;
  ASSERT_TRUE(book.WaitForExit(15000, &code));
  EXPECT_EQ(code, 0u);

  EXPECT_EQ(SavedNames(), (std::vector<std::string>{"Ann Baker", "Cy Dunn", "Eve Fox"}));
  if (!GetParam().companionEnds) {
    // The save on the way out is the last thing the companion hears.
    const std::vector<std::string> received = Received();
    EXPECT_EQ(std::vector<std::string>(received.begin() + static_cast<long>(before), received.end()),
              std::vector<std::string>{"LOGDATA SaveChanges"});
  }
}

const OpenDialogCase kCases[] = {
    {"NewContactSheet", &CloseDuringDialogE2E::NewContactSheet, false},
    {"ViewEditSheet", &CloseDuringDialogE2E::ViewEditSheet, false},
    {"DeleteQuestion", &CloseDuringDialogE2E::DeleteQuestion, false},
    {"DeleteAllQuestion", &CloseDuringDialogE2E::DeleteAllQuestion, false},
    {"ImportFileDialog", &CloseDuringDialogE2E::ImportFileDialog, false},
    // The import is not begun: none of the file's contacts is added.
    {"ImportDuplicatesQuestion", &CloseDuringDialogE2E::ImportDuplicatesQuestion, false},
    {"ContactFileDialog", &CloseDuringDialogE2E::ContactFileDialog, false},
    {"ViewEditSheetCompanionGone", &CloseDuringDialogE2E::ViewEditSheet, true},
    {"ImportDuplicatesQuestionCompanionGone", &CloseDuringDialogE2E::ImportDuplicatesQuestion, true},
};

INSTANTIATE_TEST_SUITE_P(Dialogs, CloseDuringDialogE2E, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OpenDialogCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentalo::testing
