// The vCard export: its shape, and the way back through the import.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addressbook/contacts/contact_files.h"
#include "addressbook/contacts/tests/contact_text.h"
#include "addressbook/contacts/vcard_export.h"
#include "addressbook/contacts/vcard_import.h"

namespace {

using namespace zentalo::addressbook;
using F = Person::Field;

// Pins the exact bytes WriteVCards puts out for one contact, folding and escaping included, then
// sends a set of contacts out through WriteExportFile and back through ImportContactFile and
// expects equal records. The first check fixes the format; the second catches a value that export
// and import treat differently, whatever the text between them looks like. A last table checks how
// ExportKindFor weighs the path's extension against the dialog's filter index.
TEST(VCardExport, WritesOneFoldedUtf8CardPerContact) {
  std::string out;
  WriteVCards(Contacts({{{F::FirstName, "Jos\xC3\xA9"}, {F::LastName, "Lee"}, {F::HomeMobile, "1"}, {F::WorkOffice, "B2"},
                         {F::WorkPhone, "+1 555,123;x"}, {F::HomePhone, "tel:5"}, {F::WorkWebPage, "http://w/a,b;c"},
                         {F::Notes, std::string(80, 'x') + "\xC3\xA9, a;b\\c\r\nd"}}}),
              out);
  // Numbers and web addresses unescaped but for backslashes and line breaks.
  EXPECT_EQ(out,
            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Jos\xC3\xA9;;;\r\nFN:\r\nTEL;TYPE=HOME,VOICE;VALUE=text:tel:5\r\n"
            "TEL;TYPE=CELL:1\r\nTEL;TYPE=WORK,VOICE:+1 555,123;x\r\nURL;TYPE=WORK:http://w/a,b;c\r\n"
            "NOTE:" + std::string(70, 'x') + "\r\n " + std::string(10, 'x') + "\xC3\xA9\\, a\\;b\\\\c\\nd\r\n"
            "X-ZENTALO-OFFICE:B2\r\nEND:VCARD\r\n");
  // A fold never cuts a character in two.
  out.clear();
  // A line holds 75 bytes before its CR LF: "NOTE:" takes 5, the 68 x bring it to 73 and the first
  // two-byte character to exactly 75. The second would end at 77, so it moves whole to the next
  // line, behind the folding space.
  WriteVCards(Contacts({{{F::Notes, std::string(68, 'x') + "\xC3\xA9\xC3\xA9"}}}), out);
  EXPECT_NE(out.find("NOTE:" + std::string(68, 'x') + "\xC3\xA9\r\n \xC3\xA9\r\n"), std::string::npos) << out;
}

// Awkward values in every field come back field for field.
TEST(VCardExport, ImportGivesBackTheSameContacts) {
  std::vector<Person> contacts;
  const std::vector<std::string> awkward = {
      "plain", "comma, and more", "semi;colon", "back\\slash\\", "two\r\nlines", "\xC3\x89l\xC3\xA8ve \xC3\xA0 l'\xC3\xA9" "cole",
      " padded ", std::string(200, 'w') + "\xC3\xBC" + std::string(100, ','), "\xE6\x9D\xB1\xF0\x9F\x98\x80", "\\n not a break", "trailing\\",
      "tel:%2B1;ext=2",
  };
  for (std::size_t i = 0; i < awkward.size(); ++i) {
    Person person;
    for (std::size_t field = 0; field < Person::kFieldCount; ++field) {
      // Adding i shifts the values by one field per contact, so over the twelve contacts a field
      // meets all twelve values: field 0 gets "plain" in contact 0 and "comma, and more" in
      // contact 1.
      person.Set(field, awkward[(i + field) % awkward.size()]);
    }
    person.Set(F::LastName, "Last " + std::to_string(i) + awkward[i]);  // no two alike
    contacts.push_back(person);
  }
  // A lone work mobile must come back as WorkMobile, although the import offers a plain TYPE=CELL
  // number to HomeMobile first. Likewise a department has to survive with no company before it.
  contacts.push_back(Contact({{F::LastName, "Sparse"}, {F::WorkMobile, "555"}, {F::WorkDept, "Only dept"},
                              {F::HomeCountry, "Nowhere"}, {F::HomeWebPage, "http://h"}}));
  contacts.push_back(Contact({{F::FirstName, "Fax"}, {F::LastName, "Only"}, {F::HomeFax, "1"}, {F::WorkFax, "2"},
                              {F::WorkWebPage, "http://w"}}));

  std::string file;
  WriteExportFile(ExportKind::kVCard, contacts, file);
  std::vector<Person> imported;
  const CsvImportResult result = ImportContactFile(file, false, zentalo::Windows1252(), zentalo::Windows1252(), imported);
  EXPECT_EQ(result.appended, contacts.size());
  // Ends the test on a different count, since the loop below uses the positions of contacts to
  // index imported.
  ASSERT_EQ(imported.size(), contacts.size());
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    EXPECT_EQ(imported[i], contacts[i]) << i << "\n got:      " << Describe(imported[i])
                                        << "\n expected: " << Describe(contacts[i]);
  }
}

TEST(VCardExport, KindFromTheSaveDialog) {
  struct Case {
    const char* path;
    std::size_t filterIndex;
    ExportKind kind;
  };
  // The .vcf extension wins over the filter, in capitals too: C:\out.VCF with index 1 is still a
  // vCard. Without an extension the index decides: 2 gives vCard, 0 gives CSV.
  const std::vector<Case> cases = {
      {"C:\\out.csv", 1, ExportKind::kCsv},   {"C:\\out.vcf", 2, ExportKind::kVCard},
      {"C:\\out.VCF", 1, ExportKind::kVCard}, {"C:\\out", 2, ExportKind::kVCard},
      {"C:\\out", 0, ExportKind::kCsv},
  };
  for (const Case& c : cases) EXPECT_EQ(ExportKindFor(c.path, c.filterIndex), c.kind) << c.path;
}

}  // namespace
