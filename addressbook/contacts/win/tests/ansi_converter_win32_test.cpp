#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "addressbook/contacts/csv_import.h"
#include "addressbook/contacts/text_fold.h"
#include "addressbook/contacts/win/ansi_converter_win32.h"
#include "platform/system_code_page.h"

namespace {

using namespace zentalo::addressbook;

// An export of another address book in UTF-8, read through the system's
// code page object: every name as it was, the full-width comma no column.
TEST(SystemCodePageImport, ImportsAUtf8ExportWhole) {
  const std::string file =
      "\xEF\xBB\xBF" "First Name,Last Name,Home City,Notes\r\n"
      "J\xC3\xB6rg,M\xC3\xBCller,M\xC3\xBCnchen,\"Gr\xC3\xBC\xC3\x9F \"\"Gott\"\"\"\r\n"
      "\xC5\x81ucja,W\xC3\xB3jcik,\xEF\xBC\x8C,x\r\n";
  std::vector<Person> contacts;
  const CsvImportResult result = ImportCsv(file, false, zentalo::platform::SystemCodePage(), contacts);
  ASSERT_EQ(result.appended, 2u);
  EXPECT_EQ(contacts[0][Person::FirstName], "J\xC3\xB6rg");
  EXPECT_EQ(contacts[0][Person::Notes], "Gr\xC3\xBC\xC3\x9F \"Gott\"");
  EXPECT_EQ(contacts[1][Person::FirstName], "\xC5\x81ucja");
  EXPECT_EQ(contacts[1][Person::HomeCity], "\xEF\xBC\x8C");
  EXPECT_EQ(contacts[1][Person::Notes], "x");
}

}  // namespace

namespace {

// The filter's folding built from the system's own tables: on 1252 it is
// the fold of 1252's letters byte for byte; on any code page a byte folds
// to one that reads back as its plain lower-case letter or itself.
TEST(Win32AnsiConverter, FoldsTheCodePageThroughTheSystem) {
  const TextFold system{Win32AnsiConverter()};
  EXPECT_EQ(system.Folded("ABC xyz 123"), "abc xyz 123");
  if (GetACP() == 1252) {
    const TextFold known{Windows1252Converter()};
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      EXPECT_EQ(system.Fold(byte), known.Fold(byte)) << "byte " << b;
    }
    EXPECT_EQ(system.Folded("Jos\xE9 \xD1\xFA\xF1" "ez \xC5\xD8"), "jose nunez ao");
  }
}

}  // namespace
