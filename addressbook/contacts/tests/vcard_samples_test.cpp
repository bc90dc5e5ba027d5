// Hand-written cards in the shapes iPhone/iCloud (3.0, grouped labels, a
// folded base64 photo), Android (2.1, quoted-printable UTF-8) and Outlook
// (2.1, ANSI) write.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "addressbook/contacts/tests/contact_text.h"
#include "addressbook/contacts/vcard_import.h"

namespace {

using namespace zentalo::addressbook;
using F = Person::Field;

// Reads whole sample files from CSV_SAMPLES_DIR and compares each contact in them with an expected
// list, in file order. Each test names one file and passes its contacts typed in Windows-1252; the
// shared helper converts them to UTF-8, loads the file's bytes, runs ReadVCardContacts and
// requires that no card was skipped. A failed ASSERT leaves only the helper, not the test that
// called it.
void ExpectSample(const std::string& name, const std::vector<Person>& expectedIn1252) {
  const std::vector<Person> expected = Utf8From1252(expectedIn1252);
  // Binary mode keeps the bytes as stored; text mode on Windows would turn CR LF into LF before
  // the reader sees the line ends.
  std::ifstream file(std::string(CSV_SAMPLES_DIR) + name, std::ios::binary);
  ASSERT_TRUE(file.good()) << name;
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function named bytes.
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::size_t skipped = 0;
  const std::vector<Person> contacts = ReadVCardContacts(bytes, zentalo::Windows1252(), zentalo::Windows1252(), &skipped);
  EXPECT_EQ(skipped, 0u) << name;
  ASSERT_EQ(contacts.size(), expected.size()) << name << Describe(contacts);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(contacts[i], expected[i]) << name << " card " << i << "\n got:      " << Describe(contacts[i])
                                        << "\n expected: " << Describe(expected[i]);
  }
}

TEST(VCardSamples, IPhone) {
  // A literal such as "Linn\xE9" "a" is split because a hex escape takes all the hex digits that
  // follow, and the a would become part of it. The first contact's second e-mail has no field left
  // and is expected at the end of the notes. The second contact gets its company as last name.
  ExpectSample("iphone.vcf", Contacts({
      {{F::LastName, "\xC5str\xF6m"}, {F::FirstName, "Linn\xE9" "a"}, {F::DisplayName, "Linn\xE9" "a \xC5str\xF6m"},
       {F::WorkCompany, "Nordic Tiles AB"}, {F::WorkDept, "Sales"}, {F::WorkJobTitle, "Account Manager"},
       {F::Email, "linnea@example.se"}, {F::HomeMobile, "+46 70 123 45 67"}, {F::WorkMobile, "+46 70 765 43 21"},
       {F::HomeFax, "+46 8 555 010 00"}, {F::HomePhone, "+46 8 555 020 00"},
       {F::HomeStreet, "Storgatan 1\r\nLgh 1102"}, {F::HomeCity, "Stockholm"}, {F::HomeZip, "111 22"},
       {F::HomeCountry, "Sweden"}, {F::HomeWebPage, "https://linnea.example.se"},
       {F::Notes, "Met at the fair, 2023.\r\nE-mail: l.astrom@nordictiles.example"}},
      {{F::DisplayName, "Plumbing Co"}, {F::LastName, "Plumbing Co"},
       {F::WorkCompany, "Plumbing Co"}, {F::WorkPhone, "010-4477"}},
  }));
}

TEST(VCardSamples, Android) {
  // The street expects a bare LF between its lines while the notes expect CR LF. The comparison is
  // exact, so the two must not be evened out.
  ExpectSample("android.vcf", Contacts({
      {{F::LastName, "Gonz\xE1lez"}, {F::FirstName, "Jos\xE9"}, {F::DisplayName, "Jos\xE9 Gonz\xE1lez"},
       {F::HomeMobile, "+34 600 111 222"}, {F::HomePhone, "+34 91 555 0101"}, {F::WorkPhone, "+34 91 555 0202"},
       {F::Email, "jose@example.es"}, {F::HomeStreet, "Calle de Alcal\xE1 12\n2\xBA B"}, {F::HomeCity, "Madrid"},
       {F::HomeZip, "28014"}, {F::HomeCountry, "Espa\xF1" "a"},
       {F::Notes, "Prefiere WhatsApp\r\nNo llamar antes de las 10"}},
  }));
}

TEST(VCardSamples, Outlook) {
  // The title stays in the display name only, and the line break that ends the notes is part of
  // the expected value, so trimming the text would fail here.
  ExpectSample("outlook.vcf", Contacts({
      {{F::LastName, "Wei\xDF"}, {F::FirstName, "G\xFCnther"}, {F::DisplayName, "Dr. G\xFCnther Wei\xDF"},
       {F::WorkCompany, "Wei\xDF & S\xF6hne GmbH"}, {F::WorkDept, "Einkauf"}, {F::WorkJobTitle, "Leiter"},
       {F::WorkPhone, "+49 89 1234567"}, {F::HomePhone, "+49 89 7654321"}, {F::HomeMobile, "+49 171 1234567"},
       {F::WorkFax, "+49 89 1234568"}, {F::WorkStreet, "Hauptstra\xDF" "e 5"}, {F::WorkCity, "M\xFCnchen"},
       {F::WorkState, "Bayern"}, {F::WorkZip, "80331"}, {F::WorkCountry, "Deutschland"},
       {F::WorkWebPage, "http://www.weiss.example.de"}, {F::Email, "guenther@weiss.example.de"},
       {F::Notes, "Sagt immer \"Gr\xFC\xDF Gott\".\r\n"}},
  }));
}

}  // namespace
