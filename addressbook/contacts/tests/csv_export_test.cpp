/*
 * Checks the CSV export in two ways: against the exact bytes, and by reading the written file back
 * with the import and comparing contacts. The first pins down the mark, the header line and the
 * quoting; the second shows that field texts survive the trip. Because the trip passes through the
 * import's own rules, contacts that those rules alter have a separate table with the result they
 * give.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addressbook/contacts/csv_export.h"
#include "addressbook/contacts/csv_import.h"
#include "addressbook/contacts/tests/contact_text.h"

namespace {

using namespace zentalo::addressbook;

using F = Person::Field;

std::string Export(const std::vector<Person>& contacts) {
  std::string file;
  WriteCsvContacts(contacts, file);
  return file;
}

// Starts from an empty list with replacing off, so a duplicate can only arise between two contacts
// of the same file, and then the first one stays.
std::vector<Person> ImportIntoEmpty(const std::string& file) {
  std::vector<Person> contacts;
  ImportCsv(file, false, zentalo::Windows1252(), contacts);
  return contacts;
}

const char kHeader[] =
    "\"First Name\",\"Last Name\",\"Middle Name\",\"Name\",\"Nickname\",\"E-mail Address\","
    "\"Home Street\",\"Home City\",\"Home Postal Code\",\"Home State\",\"Home Country/Region\","
    "\"Home Phone\",\"Home Fax\",\"Mobile Phone\",\"Personal Web Page\",\"Business Street\","
    "\"Business City\",\"Business Postal Code\",\"Business State\",\"Business Country/Region\","
    "\"Business Web Page\",\"Business Phone\",\"Business Fax\",\"Pager\",\"Company\",\"Job Title\","
    "\"Department\",\"Office Location\",\"Notes\"\r\n";

TEST(CsvExport, Format) {
  // An empty list still gives the mark and the header line.
  EXPECT_EQ(Export({}), std::string(kCsvExportMark) + kHeader);
  std::string emptyMiddle;  // fields 1 to 27
  // The header names 29 columns, so 27 empty fields lie between First Name at 0 and Notes at 28.
  // Each is written as a pair of quotes, not left bare.
  for (int i = 1; i < 28; ++i) emptyMiddle += "\"\",";
  EXPECT_EQ(Export({Contact({{F::FirstName, "Ann \"Q\""}, {F::Notes, "a,b\r\nc"}})}),
            kCsvExportMark + std::string(kHeader) + "\"Ann \"\"Q\"\"\"," + emptyMiddle + "\"a,b\r\nc\"\r\n");
  // UTF-8 as the contacts keep it, whatever the script.
  EXPECT_NE(Export({Contact({{F::FirstName, "\xC5\x81ukasz \xE6\x9D\xB1 \xF0\x9F\x98\x80"}})})
                .find("\"\xC5\x81ukasz \xE6\x9D\xB1 \xF0\x9F\x98\x80\""),
            std::string::npos);
}

TEST(CsvExport, ImportGivesBackTheSameContacts) {
  Person everything;
  for (std::size_t i = 0; i < Person::kFieldCount; ++i) {
    // Each field gets a text of its own, so two columns swapped on the way would show. The quotes
    // and commas put the quoting to the test in each of them.
    everything.Set(i, std::string(FieldName(i)) + " \"" + std::to_string(i) + "\", with, commas");
  }
  // "Ann" and "ann" Lee both come back, so the duplicate check minds case. Line breaks here are CR
  // LF or a lone CR, since a lone LF would return changed. Acme already has its last name, which
  // the import would otherwise fill in.
  const std::vector<Person> contacts = {
      everything,
      Contact({{F::FirstName, "J\xC3\xB6rg"}, {F::LastName, "M\xC3\xBCller"}, {F::Email, "j@example.de"},
               {F::HomeStreet, "Hauptstra\xC3\x9F" "e 5\r\nHinterhaus\r\n"}, {F::Notes, "\"\"\r\n\r\n\"quoted\"\r\n"}}),
      Contact({{F::FirstName, "\xC5\x81ukasz"}, {F::LastName, "Nowak"}, {F::DisplayName, "\xF0\x9F\x98\x80"},
               {F::Notes, "Nguy\xE1\xBB\x85n V\xC4\x83n An, \xE6\x9D\xB1\xE4\xBA\xAC \xE5\xA4\xAA\xE9\x83\x8E"}}),
      Contact({{F::FirstName, "  blanks  "}, {F::LastName, " "}, {F::Notes, "a\rb, \x1A c"}}),
      Contact({{F::LastName, "Acme"}, {F::WorkCompany, "Acme"}}),  // company as name, as Add leaves it
      Contact({{F::Nickname, "Bibi"}}),
      Contact({{F::Nickname, "Kiki"}, {F::HomePhone, "555"}}),
      Contact({{F::Email, "info@example.org"}}),
      Contact({{F::FirstName, "Long"}, {F::Notes, std::string(10000, 'x') + "\r\n" + std::string(6000, 'y')}}),
      Contact({{F::FirstName, "Ann"}, {F::LastName, "Lee"}}),
      Contact({{F::FirstName, "ann"}, {F::LastName, "Lee"}}),
      Contact({{F::DisplayName, "Ann Q. Lee"}, {F::FirstName, "Ann"}, {F::MiddleName, "Q."}, {F::LastName, "Lee"}}),
  };
  const std::vector<Person> again = ImportIntoEmpty(Export(contacts));
  // The counts must match before contacts are compared by index, or again[i] could lie past the
  // end.
  ASSERT_EQ(again.size(), contacts.size()) << Describe(again);
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    EXPECT_EQ(again[i], contacts[i]) << i << "\n got:      " << Describe(again[i])
                                     << "\n expected: " << Describe(contacts[i]);
  }
}

// Where the import's own rules decide, the round trip cannot hold.
TEST(CsvExport, WhatTheImportDecidesOtherwise) {
  struct Case {
    const char* what;
    std::vector<Person> exported;
    std::vector<Person> imported;
  };
  // The import does not count a nickname as a name: Bibi at Acme gets the last name Acme, whereas
  // ApplyCompanyAsName leaves it empty beside a nickname.
  const std::vector<Case> cases = {
      {"a contact that fills no field is no contact", {Person(), Contact({{F::LastName, "Lee"}})},
       Contacts({{{F::LastName, "Lee"}}})},
      {"the second of two contacts with the same names is a duplicate",
       Contacts({{{F::LastName, "Lee"}, {F::Notes, "1"}}, {{F::LastName, "Lee"}, {F::Notes, "2"}}}),
       Contacts({{{F::LastName, "Lee"}, {F::Notes, "1"}}})},
      {"a contact without names but with a company gets it as last name",
       Contacts({{{F::Nickname, "Bibi"}, {F::WorkCompany, "Acme"}}}),
       Contacts({{{F::Nickname, "Bibi"}, {F::WorkCompany, "Acme"}, {F::LastName, "Acme"}}})},
      {"a line feed alone comes back with its carriage return",
       Contacts({{{F::LastName, "Lee"}, {F::Notes, "a\nb"}}}),
       Contacts({{{F::LastName, "Lee"}, {F::Notes, "a\r\nb"}}})},
  };
  for (const Case& c : cases) {
    const std::vector<Person> got = ImportIntoEmpty(Export(c.exported));
    EXPECT_EQ(got, c.imported) << c.what << Describe(got);
  }
}

}  // namespace
