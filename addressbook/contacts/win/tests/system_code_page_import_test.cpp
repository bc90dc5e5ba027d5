#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "addressbook/contacts/csv_import.h"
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
