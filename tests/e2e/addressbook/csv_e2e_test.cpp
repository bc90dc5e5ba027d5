// Importing and exporting CSV files as a user does: the menu, the file
// dialog filled in and confirmed, the question answered, the messages read.
#include "tests/e2e/addressbook/file_dialog_session.h"

#include <memory>

#include "platform/scoped_handle.h"

namespace zentalo::testing {
namespace {

using namespace zentalo::addressbook;

constexpr int kImport = ID_CONTACT_IMPORT;
constexpr int kExport = ID_CONTACT_EXPORT;

using CsvE2E = FileDialogSession;

// Ann Baker is in both the book and the CSV file, Cy Dunn only in the file, so one import covers
// both replacing and adding.
TEST_F(CsvE2E, ImportReplacesAndAddsThenExportsWhatTheBookHolds) {
  WriteContacts({Contact("Ann", "", "Baker", "Bath")});
  const std::string csv = temp.path() + "people.csv";
  // The Notes field doubles its inner quotes, as CSV requires; the stored note must have them
  // single.
  ASSERT_TRUE(WriteFileBytes(csv,
                             "First Name,Last Name,E-mail Address,Home City,Notes\r\n"
                             "Ann,Baker,ann@example.com,Leeds,\"She said \"\"hi\"\"\"\r\n"
                             "Cy,Dunn,cy@example.com,York,\r\n"));
  HWND list = StartAndShow();
  ASSERT_NE(list, nullptr);
  RemoteListView view(list);

  Command(kImport);
  ChooseFile("Open", csv);
  EXPECT_EQ(AnswerWith(IDYES), "Would you like to REPLACE duplicate entries that are found?");
  EXPECT_EQ(AnswerWith(IDOK), "Import finished.");
  // Two rows, not three: Ann was replaced rather than added again, and her city went from Bath to
  // Leeds.
  ASSERT_TRUE(WaitUntil([&] { return view.RowCount() == 2; }));
  EXPECT_EQ(Column(view, 1), (std::vector<std::string>{"Baker", "Dunn"}));
  EXPECT_EQ(Column(view, 7), (std::vector<std::string>{"Leeds", "York"}));
  EXPECT_TRUE(Logged("ImportContacts"));

  // A file that cannot be read: the message, and nothing changes.
  auto locked = std::make_unique<platform::ScopedHandle>(
      CreateFileA(csv.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  // Share mode 0 makes every other open of the file fail for as long as this handle is held.
  ASSERT_TRUE(*locked);
  Command(kImport);
  ChooseFile("Open", csv);
  // This message is the first box to appear, so the import stops before the question about
  // duplicates.
  EXPECT_EQ(AnswerWith(IDOK), "Import file could not be opened");
  locked.reset();
  EXPECT_EQ(view.RowCount(), 2);

  const std::string exported = temp.path() + "out.csv";
  Command(kExport);
  ChooseFile("Save As", exported);
  EXPECT_EQ(AnswerWith(IDOK), "Export finished.");
  Close();

  // Read only after Close, when the address book has exited and no longer writes the file.
  const std::vector<Person> saved = ReadContacts();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0][Person::Email], "ann@example.com");
  EXPECT_EQ(saved[0][Person::Notes], "She said \"hi\"");
  EXPECT_EQ(saved[1][Person::FirstName], "Cy");
  // The search is limited to position 0, so it succeeds only if the file begins with the mark and
  // the quoted first caption.
  const std::string written = ReadFileBytes(exported);
  // UTF-8 with its byte-order mark.
  EXPECT_EQ(written.rfind("\xEF\xBB\xBF\"First Name\"", 0), 0u) << written.substr(0, 80);
  // The quotes are doubled again on export, so the note survives the round trip.
  EXPECT_NE(written.find("\"She said \"\"hi\"\"\""), std::string::npos);
}

}  // namespace
}  // namespace zentalo::testing
