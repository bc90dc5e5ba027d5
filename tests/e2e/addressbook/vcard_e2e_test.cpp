// Zentalo's own vCard import and export as a user meets them: the menu,
// the file dialog, the duplicate question, the messages, the list.
#include "tests/e2e/addressbook/file_dialog_session.h"

namespace zentalo::testing {
namespace {

using namespace zentalo::addressbook;

using VCardE2E = FileDialogSession;

TEST_F(VCardE2E, ImportsCardsKeepsDuplicatesOutThenExportsVCard) {
  WriteContacts({Contact("Ann", "", "Baker", "Bath")});
  // Named .txt: the content, not the name, makes it a vCard.
  const std::string vcf = temp.path() + "phone export.txt";
  ASSERT_TRUE(WriteFileBytes(vcf,
                             "\xEF\xBB\xBF" "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Baker;Ann;;;\r\nADR;TYPE=HOME:;;;Leeds;;;\r\n"
                             "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:2.1\r\n"
                             "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Dunn;C=C3=A9line;;;\r\n"
                             "ADR;HOME:;;;York;;;\r\nEMAIL:cy@example.com\r\nEMAIL:cy@work.example\r\n"
                             "END:VCARD\r\n"));
  HWND list = StartAndShow();
  ASSERT_NE(list, nullptr);
  RemoteListView view(list);

  Command(ID_CONTACT_IMPORT);
  EXPECT_EQ(FileTypes("Open"), (std::vector<std::string>{"Contacts (*.csv;*.vcf)", "Comma Separated Values (*.csv)",
                                                         "vCard (*.vcf)"}));
  ChooseFile("Open", vcf);
  EXPECT_EQ(AnswerWith(IDNO), "Would you like to REPLACE duplicate entries that are found?");
  EXPECT_EQ(AnswerWith(IDOK), "Import finished.");
  ASSERT_TRUE(WaitUntil([&] { return view.RowCount() == 2; }));
  EXPECT_EQ(Column(view, 1), (std::vector<std::string>{"Baker", "Dunn"}));
  EXPECT_EQ(Column(view, 7), (std::vector<std::string>{"Bath", "York"}));
  EXPECT_TRUE(Logged("ImportContacts"));

  // The type chosen in the dialog decides, and gives the name its extension.
  Command(ID_CONTACT_EXPORT);
  EXPECT_EQ(FileTypes("Save As"), (std::vector<std::string>{"Comma Separated Values (*.csv)", "vCard 3.0 (*.vcf)"}));
  ChooseFileType("Save As", 1);
  ChooseFile("Save As", temp.path() + "typed");
  EXPECT_EQ(AnswerWith(IDOK), "Export finished.");
  const std::string typed = ReadFileBytes(temp.path() + "typed.vcf");
  EXPECT_EQ(typed.rfind("BEGIN:VCARD\r\n", 0), 0u) << typed.substr(0, 80);

  // The name decides when the type is left at CSV.
  const std::string exported = temp.path() + "out.vcf";
  Command(ID_CONTACT_EXPORT);
  ChooseFile("Save As", exported);
  EXPECT_EQ(AnswerWith(IDOK), "Export finished.");
  Close();

  const std::vector<Person> saved = ReadContacts();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[1][Person::Email], "cy@example.com");
  EXPECT_EQ(saved[1][Person::Notes], "E-mail: cy@work.example");
  const std::string written = ReadFileBytes(exported);
  EXPECT_EQ(written.rfind("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Baker;Ann;;;\r\n", 0), 0u) << written.substr(0, 80);
  EXPECT_NE(written.find("N:Dunn;C\xC3\xA9line;;;\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find("NOTE:E-mail: cy@work.example\r\n"), std::string::npos) << written;
}

}  // namespace
}  // namespace zentalo::testing
