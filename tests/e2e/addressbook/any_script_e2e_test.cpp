// Names in any script as a user meets them: a phone's vCard and a UTF-8
// CSV imported through the menu, shown in the list, found by the filter,
// kept in the contact file across a restart and exported whole; and the
// address book run from a folder whose name is in other scripts.
#include <algorithm>

#include "tests/e2e/addressbook/file_dialog_session.h"
#include "tests/support/unicode_text.h"

namespace zentalo::testing {
namespace {

using namespace zentalo::addressbook;

// The names, in UTF-8: Polish, Vietnamese, Japanese, Russian, an emoji.
const std::string kLukasz = "\xC5\x81ukasz";
const std::string kNguyen = "Nguy\xE1\xBB\x85n";
const std::string kVanAn = "V\xC4\x83n An";
const std::string kTokyo = "\xE6\x9D\xB1\xE4\xBA\xAC";
const std::string kTaro = "\xE5\xA4\xAA\xE9\x83\x8E";
const std::string kDmitry = "\xD0\x94\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xB9";
const std::string kIvanov = "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2";
const std::string kSmile = "Zo\xC3\xAB \xF0\x9F\x98\x80";

class AnyScriptE2E : public FileDialogSession {
 protected:
  HWND FilterBox() const { return GetDlgItem(frame, protocol::kFilterBoxId); }
  // Types `text` into the filter a UTF-16 unit at a time, as a keyboard
  // of that script does.
  void TypeFilter(const std::string& text) const {
    SetWindowTextOf(FilterBox(), "");
    for (wchar_t unit : WideOf(text)) PostMessageW(FilterBox(), WM_CHAR, unit, 1);
    EXPECT_TRUE(WaitUntil([&] { return WindowTextOf(FilterBox()) == text; })) << text;
  }
  static std::vector<std::string> Sorted(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
  }
  // Types `text` into an edit of the contact sheet a UTF-16 unit at a time.
  static void TypeKeys(HWND sheet, int page, int id, const std::string& text) {
    HWND pageWindow = Page(sheet, page, id);
    ASSERT_NE(pageWindow, nullptr) << id;
    HWND edit = GetDlgItem(pageWindow, id);
    for (wchar_t unit : WideOf(text)) PostMessageW(edit, WM_CHAR, unit, 1);
    ASSERT_TRUE(WaitUntil([&] { return WindowTextOf(edit) == text; })) << text;
  }
  // How the contact file keeps a string the code page cannot hold: the
  // wide mark, the length in UTF-16 units and the units, little-endian.
  static std::string WideForm(const std::string& text) {
    const std::wstring units = WideOf(text);
    std::string form = "\xFF\xFE\xFF";
    form += static_cast<char>(units.size());
    for (wchar_t unit : units) {
      form += static_cast<char>(unit & 0xFF);
      form += static_cast<char>(unit >> 8);
    }
    return form;
  }
  // Imports `path` through the menu, answering the duplicate question.
  void Import(const std::string& path) {
    Command(ID_CONTACT_IMPORT);
    ChooseFile("Open", path);
    EXPECT_EQ(AnswerWith(IDNO), "Would you like to REPLACE duplicate entries that are found?");
    EXPECT_EQ(AnswerWith(IDOK), "Import finished.");
  }
};

TEST_F(AnyScriptE2E, NamesFromAPhoneAndASpreadsheetKeepEveryCharacter) {
  WriteContacts({Contact("Ann", "", "Baker", "Bath")});
  const std::string vcf = temp.path() + "phone.vcf";
  ASSERT_TRUE(WriteFileBytes(vcf, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nowak;" + kLukasz + ";;;\r\n"
                                  "TEL;TYPE=CELL:+48 555 010 111\r\nEND:VCARD\r\n"
                                  "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + kNguyen + ";" + kVanAn + ";;;\r\n"
                                  "END:VCARD\r\n"
                                  "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smile;" + kSmile + ";;;\r\nEND:VCARD\r\n"));
  const std::string csv = temp.path() + "sheet.csv";
  ASSERT_TRUE(WriteFileBytes(csv, "First Name,Last Name,Home City\r\n" + kTaro + "," + kTokyo + "," + kTokyo +
                                      "\r\n" + kDmitry + "," + kIvanov + ",\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0\r\n"));
  HWND list = StartAndShow();
  ASSERT_NE(list, nullptr);
  RemoteListView view(list);
  Import(vcf);
  Import(csv);
  ASSERT_TRUE(WaitUntil([&] { return view.RowCount() == 6; }));
  const std::vector<std::string> lastNames = Sorted({"Baker", "Nowak", kNguyen, "Smile", kTokyo, kIvanov});
  EXPECT_EQ(Sorted(Column(view, 1)), lastNames);
  EXPECT_EQ(Sorted(Column(view, 2)), Sorted({"Ann", kLukasz, kVanAn, kSmile, kTaro, kDmitry}));

  // The filter folds case and accents in every script.
  struct Find {
    std::string typed;
    std::string lastName;
  } finds[] = {
      {"\xC5\x82ukasz", "Nowak"},  // a small l with stroke finds the capital
      {"lukasz", "Nowak"},
      {"nguyen", kNguyen},
      {"\xD0\xB4\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xB9", kIvanov},  // in lower case
      {kTokyo, kTokyo},
      {"\xF0\x9F\x98\x80", "Smile"},
  };
  for (const Find& f : finds) {
    TypeFilter(f.typed);
    EXPECT_TRUE(WaitUntil([&] { return view.RowCount() == 1 && view.CellText(0, 1) == f.lastName; }))
        << f.typed << ": " << view.RowCount() << " rows";
  }
  TypeFilter("");
  ASSERT_TRUE(WaitUntil([&] { return view.RowCount() == 6; }));

  const std::string exported = temp.path() + "out.csv";
  Command(ID_CONTACT_EXPORT);
  ChooseFile("Save As", exported);
  EXPECT_EQ(AnswerWith(IDOK), "Export finished.");
  Close();

  // The file keeps every name: what the code page holds as it always was,
  // the rest in the archive's wide form.
  const std::vector<Person> saved = ReadContacts();
  std::vector<std::string> savedLastNames;
  for (const Person& p : saved) savedLastNames.emplace_back(p[Person::LastName]);
  EXPECT_EQ(Sorted(savedLastNames), lastNames);
  const std::string written = ReadFileBytes(exported);
  EXPECT_EQ(written.rfind("\xEF\xBB\xBF", 0), 0u);
  for (const std::string& name : {kLukasz, kNguyen, kTokyo, kDmitry, kSmile}) {
    EXPECT_NE(written.find(name), std::string::npos) << name;
  }

  // And they come back after a restart.
  list = StartAndShow();
  ASSERT_NE(list, nullptr);
  RemoteListView again(list);
  ASSERT_TRUE(WaitUntil([&] { return again.RowCount() == 6; }));
  EXPECT_EQ(Sorted(Column(again, 1)), lastNames);
  Close();
}

// A Polish first name and a Japanese last name typed into a new contact's
// sheet and confirmed: shown as typed, saved in the file's wide form and
// shown again after a restart.
TEST_F(AnyScriptE2E, NamesTypedIntoTheContactSheetKeepEveryCharacter) {
  WriteContacts({Contact("Ann", "", "Baker")});
  HWND list = StartAndShow();
  ASSERT_NE(list, nullptr);
  RemoteListView view(list);
  Command(ID_FILE_NEW);
  HWND sheet = WaitForSheet();
  ASSERT_NE(sheet, nullptr);
  TypeKeys(sheet, 0, IDC_FIRST_NAME, kLukasz);
  TypeKeys(sheet, 0, IDC_LAST_NAME, kTokyo);
  SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
  ASSERT_TRUE(SheetGone());
  ASSERT_TRUE(WaitUntil([&] { return view.RowCount() == 2; }));
  EXPECT_EQ(Column(view, 1), (std::vector<std::string>{"Baker", kTokyo}));
  EXPECT_EQ(Column(view, 2), (std::vector<std::string>{"Ann", kLukasz}));
  Close();

  const std::string bytes = ReadFileBytes(contactFile);
  for (const std::string& name : {kLukasz, kTokyo}) EXPECT_NE(bytes.find(WideForm(name)), std::string::npos) << name;
  EXPECT_NE(bytes.find("\x05" "Baker"), std::string::npos);  // the code page's text as it always was

  list = StartAndShow();
  ASSERT_NE(list, nullptr);
  RemoteListView again(list);
  ASSERT_TRUE(WaitUntil([&] { return again.RowCount() == 2; }));
  EXPECT_EQ(Column(again, 1), (std::vector<std::string>{"Baker", kTokyo}));
  EXPECT_EQ(Column(again, 2), (std::vector<std::string>{"Ann", kLukasz}));
  Close();
}

// A file of the code page's text alone is written byte for byte as before:
// the old 8-bit strings, nothing wide.
TEST_F(AnyScriptE2E, AFileOfTheCodePagesTextIsSavedAsBefore) {
  WriteContacts({Contact("Jos\xC3\xA9", "", "N\xC3\xBA\xC3\xB1" "ez", "M\xC3\xBCnchen"), Contact("Ann", "", "Baker")});
  const std::string before = ReadFileBytes(contactFile);
  ASSERT_NE(before.find("Jos\xE9"), std::string::npos);
  HWND list = StartAndShow();
  ASSERT_NE(list, nullptr);
  RemoteListView view(list);
  ASSERT_TRUE(WaitUntil([&] { return view.RowCount() == 2; }));
  EXPECT_EQ(Sorted(Column(view, 2)), Sorted({"Ann", "Jos\xC3\xA9"}));
  // Saved through an edit that changes nothing: import of an empty file.
  const std::string empty = temp.path() + "empty.csv";
  ASSERT_TRUE(WriteFileBytes(empty, "First Name,Last Name\r\n"));
  Import(empty);
  Close();
  EXPECT_EQ(ReadFileBytes(contactFile), before);
}

// The programs live under the user's profile, whose name may be in any
// script: the address book starts there, reads and saves its file there.
TEST_F(AnyScriptE2E, RunsFromAFolderNamedInOtherScripts) {
  const std::string folder = temp.path() + kDmitry + " " + kTokyo + "\\";
  ASSERT_TRUE(CreateDirectoryW(WideOf(folder).c_str(), nullptr));
  exe = folder + "Zentalo.exe";
  ASSERT_TRUE(CopyFileTo(BinaryFolder() + "Zentalo.exe", exe));
  contactFile = folder + "Contacts$21.dat";
  WriteContacts({Contact(kDmitry.c_str(), "", kIvanov.c_str())});

  HWND list = StartAndShow();
  ASSERT_NE(list, nullptr);
  RemoteListView view(list);
  ASSERT_TRUE(WaitUntil([&] { return view.RowCount() == 1; }));
  EXPECT_EQ(view.CellText(0, 1), kIvanov);
  const std::string vcf = temp.path() + "one.vcf";
  ASSERT_TRUE(WriteFileBytes(vcf, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nowak;" + kLukasz + ";;;\r\nEND:VCARD\r\n"));
  Import(vcf);
  ASSERT_TRUE(WaitUntil([&] { return view.RowCount() == 2; }));
  Close();

  const std::vector<Person> saved = ReadContacts();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(Sorted({std::string(saved[0][Person::FirstName]), std::string(saved[1][Person::FirstName])}),
            Sorted({kDmitry, kLukasz}));
}

}  // namespace
}  // namespace zentalo::testing
