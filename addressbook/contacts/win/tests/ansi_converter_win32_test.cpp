#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "addressbook/contacts/csv_import.h"
#include "addressbook/contacts/win/ansi_converter_win32.h"

namespace {

using namespace zentalo::addressbook;

std::string Convert(const std::string& utf8) {
  std::string ansi;
  Win32AnsiConverter().AppendAnsi(utf8, ansi);
  return ansi;
}

// The text the system's own tables give back for `ansi`, as UTF-16.
std::wstring FromAnsi(const std::string& ansi) {
  std::wstring wide(ansi.size(), L'\0');
  const int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), &wide[0],
                                    static_cast<int>(wide.size()));
  wide.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return wide;
}

TEST(Win32AnsiConverter, AsciiStaysAndAppends) {
  std::string ansi = "kept,";
  Win32AnsiConverter().AppendAnsi("First Name,\"Last Name\"\r\n", ansi);
  EXPECT_EQ(ansi, "kept,First Name,\"Last Name\"\r\n");
  Win32AnsiConverter().AppendAnsi("", ansi);
  EXPECT_EQ(ansi, "kept,First Name,\"Last Name\"\r\n");
}

TEST(Win32AnsiConverter, LettersOfTheCodePageConvertExactly) {
  // "Müller Renée Åsa" reads back from the ANSI bytes as it was written.
  const std::string ansi = Convert("M\xC3\xBCller Ren\xC3\xA9" "e \xC3\x85sa");
  EXPECT_EQ(FromAnsi(ansi), L"M\u00FCller Ren\u00E9e \u00C5sa");
  if (GetACP() == 1252) {
    EXPECT_EQ(ansi, "M\xFCller Ren\xE9" "e \xC5sa");
  }
}

TEST(Win32AnsiConverter, NoLookAlikes) {
  // A full-width comma and quote, an "L" with a stroke, a CJK character:
  // the system's best fit would turn the first two into a real comma and
  // quote, and the stroke "L" into a plain "L".
  const std::string ansi = Convert("a\xEF\xBC\x8C" "b\xEF\xBC\x82" "c\xC5\x81" "d\xE6\x9D\x8E");
  EXPECT_EQ(ansi.find(','), std::string::npos) << ansi;
  EXPECT_EQ(ansi.find('"'), std::string::npos) << ansi;
  if (GetACP() == 1252) {
    EXPECT_EQ(ansi, "a?b?c?d?");
  }
}

TEST(Win32AnsiConverter, ImportsAUtf8ExportIntoAnsiContacts) {
  const std::string file =
      "\xEF\xBB\xBF" "First Name,Last Name,Home City,Notes\r\n"
      "J\xC3\xB6rg,M\xC3\xBCller,M\xC3\xBCnchen,\"Gr\xC3\xBC\xC3\x9F \"\"Gott\"\"\"\r\n"
      "\xC5\x81ucja,W\xC3\xB3jcik,\xEF\xBC\x8C,x\r\n";
  std::vector<Person> contacts;
  const CsvImportResult result = ImportCsv(file, false, Win32AnsiConverter(), contacts);
  ASSERT_EQ(result.appended, 2u);
  EXPECT_EQ(FromAnsi(std::string(contacts[0][Person::FirstName])), L"J\u00F6rg");
  EXPECT_EQ(FromAnsi(std::string(contacts[0][Person::LastName])), L"M\u00FCller");
  EXPECT_EQ(FromAnsi(std::string(contacts[0][Person::HomeCity])), L"M\u00FCnchen");
  EXPECT_EQ(FromAnsi(std::string(contacts[0][Person::Notes])), L"Gr\u00FC\u00DF \"Gott\"");
  EXPECT_EQ(FromAnsi(std::string(contacts[1][Person::LastName])), L"W\u00F3jcik");
  EXPECT_EQ(contacts[1][Person::Notes], "x");  // the full-width comma made no column
  if (GetACP() == 1252) {
    EXPECT_EQ(contacts[0][Person::FirstName], "J\xF6rg");
    EXPECT_EQ(contacts[1][Person::FirstName], "?ucja");
    EXPECT_EQ(contacts[1][Person::HomeCity], "?");
  }
}

}  // namespace

namespace {

// Zentalo's own vCard export writes UTF-8: the code page's letters come
// back through the import as they were.
TEST(Win32AnsiConverter, AnsiToUtf8AndBack) {
  const std::string ansi = Convert("M\xC3\xBCller Ren\xC3\xA9" "e \xC3\x85sa, plain");
  std::string utf8 = "kept ";
  Win32AnsiConverter().AppendUtf8(ansi, utf8);
  EXPECT_EQ(utf8, "kept M\xC3\xBCller Ren\xC3\xA9" "e \xC3\x85sa, plain");
  EXPECT_EQ(Convert(utf8.substr(5)), ansi);
}

}  // namespace
