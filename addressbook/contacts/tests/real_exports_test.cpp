// Small exports of each address book the users come from, written by hand
// after the column names those programs use, with names outside ASCII. The
// tests read them as the native builds do, with Windows-1252 as the ANSI
// code page; the expected names are typed in Windows-1252 and compared in
// UTF-8.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "addressbook/contacts/csv_import.h"
#include "addressbook/contacts/tests/contact_text.h"

namespace {

using namespace zentalo::addressbook;

using F = Person::Field;

std::string Sample(const std::string& name) {
  // The directory and the name are joined as they are, so CSV_SAMPLES_DIR has to end with a
  // separator. Binary mode keeps the line ends and any Ctrl+Z as they are in the file.
  std::ifstream file(std::string(CSV_SAMPLES_DIR) + name, std::ios::binary);
  // A fatal ASSERT_ macro cannot be used in a function that returns a value. A file that can't be
  // opened therefore yields an empty text, and the comparison of the counts in ExpectSample then
  // fails too.
  EXPECT_TRUE(file.good()) << name;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Imports one sample into an empty list and compares it contact by contact, in file order. A few
// expected names are typed in UTF-8 because Windows-1252 lacks their characters; they pass through
// the same conversion as the rest.
void ExpectSample(const std::string& name, const std::vector<Person>& expectedIn1252) {
  const std::vector<Person> expected = Utf8From1252(expectedIn1252);
  std::vector<Person> contacts;
  const CsvImportResult result = ImportCsv(Sample(name), false, zentalo::Windows1252(), contacts);
  // Must be fatal: the loop below indexes the imported list by the length of the expected one.
  ASSERT_EQ(contacts.size(), expected.size()) << name << Describe(contacts);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(contacts[i], expected[i]) << name << " contact " << i << "\n got:      " << Describe(contacts[i])
                                        << "\n expected: " << Describe(expected[i]);
  }
  // The samples hold neither duplicates nor blank records, so each expected contact has to be
  // counted as appended.
  EXPECT_EQ(result.appended, expected.size());
  EXPECT_EQ(result.skipped, 0u);
}

// The second contact has a company and no names, so "Acme Corp." is copied whole to the last name;
// it is not split at the blank as a display name would be.
TEST(RealExports, Outlook2003InAnsi) {
  ExpectSample("outlook_2003.csv", Contacts({
      {{F::FirstName, "J\xF6rg"}, {F::LastName, "M\xFCller"}, {F::WorkCompany, "M\xFCller & S\xF6hne GmbH"},
       {F::WorkDept, "Einkauf"}, {F::WorkJobTitle, "Leiter"},
       {F::WorkStreet, "Hauptstra\xDF" "e 5\r\nHinterhaus"}, {F::WorkCity, "M\xFCnchen"},
       {F::WorkZip, "80331"}, {F::WorkCountry, "Deutschland"}, {F::WorkFax, "+49 89 1234568"},
       {F::WorkPhone, "+49 89 1234567"}, {F::HomePhone, "+49 89 7654321"}, {F::HomeMobile, "+49 171 5550101"},
       {F::Email, "joerg.mueller@example.de"}, {F::Notes, "Sagt immer \"Gr\xFC\xDF Gott\"."},
       {F::WorkWebPage, "http://www.example.de/"}},
      {{F::WorkCompany, "Acme Corp."}, {F::LastName, "Acme Corp."}, {F::WorkPhone, "(555) 010-2000"}},
      {{F::FirstName, "Anne"}, {F::LastName, "O'Neil"}, {F::HomeStreet, "12 Elm Row\r\nFlat 3"},
       {F::HomeCity, "Dublin"}, {F::HomeCountry, "Ireland"}, {F::HomePhone, "+353 1 555 0199"},
       {F::Email, "anne@example.ie"}},
  }));
}

// The second contact has three phone numbers. Home and business numbers have their fields, and the
// primary one goes to the notes under its column name.
TEST(RealExports, Outlook365InUtf8WithMark) {
  ExpectSample("outlook_365.csv", Contacts({
      {{F::FirstName, "Jos\xE9"}, {F::MiddleName, "Mar\xED" "a"}, {F::LastName, "N\xFA\xF1" "ez"},
       {F::WorkCompany, "Caf\xE9 Ol\xE9 S.L."}, {F::WorkJobTitle, "Gerente"}, {F::WorkStreet, "Calle Mayor 1"},
       {F::WorkCity, "Sevilla"}, {F::WorkZip, "41001"}, {F::WorkCountry, "Espa\xF1" "a"},
       {F::WorkPhone, "+34 954 000 111"}, {F::HomeMobile, "+34 600 000 222"}, {F::Email, "jose@example.es"},
       {F::Notes, "Line one\r\nLine two, with a comma"}},
      // No Windows-1252 letter for the "L" with a stroke.
      {{F::FirstName, "\xC5\x81ucja"}, {F::LastName, "W\xF3jcik"}, {F::HomeCity, "Krak\xF3w"},
       {F::HomeCountry, "Polska"}, {F::HomePhone, "+48 12 555 0100"}, {F::WorkPhone, "+48 12 555 0122"},
       {F::Notes, "Primary Phone: +48 12 555 0111"}},  // nothing dropped
      {{F::FirstName, "Zo\xEB"}, {F::LastName, "\xC5" "berg"}, {F::Email, "zoe@example.se"},
       {F::HomeMobile, "+46 70 555 0123"}},
  }));
}

TEST(RealExports, OutlookComInUtf8) {
  ExpectSample("outlook_com.csv", Contacts({
      {{F::FirstName, "S\xF8ren"}, {F::LastName, "Kj\xE6r"}, {F::Nickname, "S\xF8"}, {F::Email, "soren@example.dk"},
       {F::HomeMobile, "+45 20 00 00 01"}, {F::WorkMobile, "+45 20 00 00 02"}, {F::WorkCompany, "Kj\xE6r ApS"},
       {F::WorkOffice, "Bygning 2"}, {F::HomeStreet, "N\xF8rregade 7"}, {F::HomeCity, "K\xF8" "benhavn"},
       {F::HomeZip, "1165"}, {F::HomeCountry, "Danmark"}, {F::HomeWebPage, "https://soren.example.dk/"},
       {F::WorkWebPage, "https://firma.example.dk/"}, {F::Notes, "\xD8nsker \"kaffe\", ikke te"}},
      // Two people known only by nickname and address: both stay.
      {{F::Nickname, "Bibi"}, {F::Email, "bibi@example.com"}},
      {{F::Nickname, "Kiki"}, {F::Email, "kiki@example.com"}},
  }));
}

// The second address of the first contact goes to the notes with its kind. "Dr. Weiß" is split at
// the period and blank, which makes the title the first name. An address that comes as one
// formatted text stays together in the street, line break included, and leaves city and postal
// code empty.
TEST(RealExports, GoogleOlderExport) {
  ExpectSample("google_2020.csv", Contacts({
      {{F::DisplayName, "Fran\xE7ois Dupr\xE9"}, {F::FirstName, "Fran\xE7ois"}, {F::LastName, "Dupr\xE9"},
       {F::Email, "francois@example.fr"}, {F::HomeMobile, "+33 6 12 34 56 78"},
       {F::WorkMobile, "+33 6 98 76 54 32"}, {F::WorkPhone, "+33 1 23 45 67 89"},
       {F::HomeFax, "+33 1 98 76 54 30"}, {F::HomeStreet, "12 rue de l'\xC9glise"}, {F::HomeCity, "Paris"},
       {F::HomeZip, "75001"}, {F::HomeCountry, "France"}, {F::WorkCompany, "Soci\xE9t\xE9 G\xE9n\xE9rale"},
       {F::WorkJobTitle, "Analyste"}, {F::HomeWebPage, "https://blog.example.fr"},
       {F::Notes, "E-mail (Work): f.dupre@example.com"}},  // nothing dropped
      // A full name only, and an address as one formatted text.
      {{F::DisplayName, "Dr. Wei\xDF"}, {F::FirstName, "Dr."}, {F::LastName, "Wei\xDF"},
       {F::HomePhone, "+49 30 1234"}, {F::WorkStreet, "Unter den Linden 1\r\n10117 Berlin"}},
      {{F::DisplayName, "\xE6\x9D\x8E\xE6\x98\x8E"}, {F::FirstName, "\xE6\x98\x8E"}, {F::LastName, "\xE6\x9D\x8E"}, {F::WorkFax, "+86 10 5555 0000"}},
  }));
}

// The two-line street is expected with CR LF, since the import writes breaks inside quotes that
// way even for files with bare line feeds.
TEST(RealExports, GoogleCurrentExportWithLabelsAndLineFeeds) {
  ExpectSample("google_2024.csv", Contacts({
      {{F::FirstName, "Chlo\xE9"}, {F::LastName, "Bront\xEB"}, {F::WorkCompany, "Haworth Press"},
       {F::WorkJobTitle, "Editor"}, {F::Notes, "Prefers \"tea\""}, {F::Email, "chloe@example.co.uk"},
       {F::HomeMobile, "+44 7700 900123"}, {F::HomePhone, "+44 20 7946 0000"},
       {F::WorkStreet, "1 Moor Lane\r\nPO Box 7"}, {F::WorkCity, "Haworth"}, {F::WorkState, "West Yorkshire"},
       {F::WorkZip, "BD22 8DR"}, {F::WorkCountry, "United Kingdom"},
       {F::WorkWebPage, "https://haworth.example.co.uk"}},
      {{F::WorkCompany, "Gr\xFCnwald AG"}, {F::LastName, "Gr\xFCnwald AG"}, {F::WorkPhone, "+41 44 555 00 00"}},
  }));
}

// The secondary address is added below a note that already has two lines. The display name
// "Ødegaard, Martin" has no middle part, so the split yields the last name alone and the first
// name stays empty. The third contact has nothing but an address and is kept without a name.
TEST(RealExports, ThunderbirdInUtf8WithMark) {
  ExpectSample("thunderbird.csv", Contacts({
      {{F::FirstName, "\xC5sa"}, {F::LastName, "Lindstr\xF6m"}, {F::DisplayName, "\xC5sa Lindstr\xF6m"},
       {F::Nickname, "\xC5sa"}, {F::Email, "asa@example.se"}, {F::WorkPhone, "+46 8 555 000 10"},
       {F::HomePhone, "+46 8 555 000 20"}, {F::WorkFax, "+46 8 555 000 30"}, {F::WorkMobile, "+46 70 555 00 40"},
       {F::HomeMobile, "+46 70 555 00 50"}, {F::HomeStreet, "Storgatan 1\r\nLgh 1102"},
       {F::HomeCity, "G\xF6teborg"}, {F::HomeZip, "411 38"}, {F::HomeCountry, "Sverige"},
       {F::WorkStreet, "Kungsgatan 2"}, {F::WorkCity, "Stockholm"}, {F::WorkZip, "111 43"},
       {F::WorkCountry, "Sverige"}, {F::WorkJobTitle, "Utvecklare"}, {F::WorkDept, "IT"},
       {F::WorkCompany, "Fika AB"}, {F::WorkWebPage, "https://fika.example.se"},
       {F::HomeWebPage, "https://asa.example.se"}, {F::Notes, "Rad ett\r\nRad tv\xE5\r\nSecondary Email: asa.l@example.com"}},
      {{F::DisplayName, "\xD8" "degaard, Martin"}, {F::LastName, "\xD8" "degaard"}, {F::Email, "martin@example.no"}},
      {{F::Email, "info@example.org"}},
  }));
}

// "Mr. Smith" has no name columns filled, so its title becomes the first name, by the same split
// as "Dr. Lee".
TEST(RealExports, WindowsContactsInAnsi) {
  ExpectSample("windows_contacts.csv", Contacts({
      {{F::FirstName, "Ren\xE9" "e"}, {F::LastName, "Dubois"}, {F::DisplayName, "Ren\xE9" "e Dubois"},
       {F::Email, "renee@example.ca"}, {F::HomeStreet, "123 rue Principale\r\nApp. 4"},
       {F::HomeCity, "Montr\xE9" "al"}, {F::HomeZip, "H2X 1Y4"}, {F::HomeState, "QC"},
       {F::HomeCountry, "Canada"}, {F::HomePhone, "514-555-0100"}, {F::HomeMobile, "514-555-0101"},
       {F::Notes, "Aime le \"vrai\" sirop"}},
      {{F::DisplayName, "Mr. Smith"}, {F::FirstName, "Mr."}, {F::LastName, "Smith"}, {F::WorkPhone, "555-0102"}},
  }));
}

// The kinds Google and others write, and where a value of each goes.
TEST(RealExports, KindDecidesTheField) {
  struct Case {
    const char* kinds;  // "Phone 1 - Type" .. "Phone 3 - Type"
    // May be shorter than three; a number without an entry here is expected in the notes.
    std::vector<Person::Field> fields;  // where Phone 1 .. 3 - Value land
    const char* notes = "";  // what finds no room
  };
  // Pagers share the work mobile field. A kind that names no particular field takes the next free
  // phone field, so the empty third kind in "Main,Other," gets the home mobile once home and work
  // phone are taken. A third fax number has no field left and becomes a note; it doesn't spill
  // into the phone fields.
  const std::vector<Case> cases = {
      {"Mobile,Mobile,Mobile", {F::HomeMobile, F::WorkMobile}, "Phone (Mobile): 3"},  // the third finds no room
      {"Home,Work,Pager", {F::HomePhone, F::WorkPhone, F::WorkMobile}},
      {"* home fax,Work Fax,fax", {F::HomeFax, F::WorkFax}, "Phone (fax): 3"},
      {"Main,Other,", {F::HomePhone, F::WorkPhone, F::HomeMobile}},
      {"Google Voice,Work Mobile,Cell", {F::HomePhone, F::WorkMobile, F::HomeMobile}},
  };
  for (const Case& c : cases) {
    std::string kinds = c.kinds;
    std::vector<std::string> kind;
    // The piece is stored before the test for the end, so an empty one after a final comma counts:
    // "Main,Other," gives three kinds, the last empty. The file text below needs all three.
    for (std::size_t from = 0;;) {
      const std::size_t comma = kinds.find(',', from);
      // For the last piece comma is npos, and the huge length that results makes substr take the
      // rest of the text.
      kind.push_back(kinds.substr(from, comma - from));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    // Each value is the number of its own column group, so the expected contact can be built from
    // positions alone.
    const std::string file = "Phone 1 - Type,Phone 1 - Value,Phone 2 - Type,Phone 2 - Value,"
                             "Phone 3 - Type,Phone 3 - Value,Family Name\r\n" +
                             kind[0] + ",1," + kind[1] + ",2," + kind[2] + ",3,Lee\r\n";
    std::vector<Person> contacts;
    ImportCsv(file, false, zentalo::Windows1252(), contacts);
    ASSERT_EQ(contacts.size(), 1u);
    Person expected = Contact({{F::LastName, "Lee"}});
    for (std::size_t i = 0; i < c.fields.size(); ++i) expected.Set(c.fields[i], std::to_string(i + 1));
    // Set even when empty, so that an unexpected note fails the cases that name none.
    expected.Set(F::Notes, c.notes);
    EXPECT_EQ(contacts[0], expected) << c.kinds << ": " << Describe(contacts[0]);
  }
}

// Each "* " before a kind is dropped; a crafted cell with very many of them
// is read in one pass, whatever their number.
TEST(RealExports, ManyStarPrefixesBeforeAKind) {
  struct Case {
    // How many times "* " is put in front of the kind; 100,000 of them make a cell of over 200,000
    // characters.
    std::size_t prefixes;
    const char* kind;
    Person::Field field;
  };
  // The blanks around " Mobile " must not keep the kind from being recognised, and neither must
  // the number of stars before it.
  const std::vector<Case> cases = {
      {1, "Work", F::WorkPhone},
      {3, " Mobile ", F::HomeMobile},
      {100000, "Home Fax", F::HomeFax},
      {100000, "", F::HomePhone},  // nothing left: the value goes where an unknown kind goes
  };
  for (const Case& c : cases) {
    std::string kind;
    for (std::size_t i = 0; i < c.prefixes; ++i) kind += "* ";
    kind += c.kind;
    const std::string file = "Phone 1 - Type,Phone 1 - Value,Family Name\r\n" + kind + ",555-0100,Lee\r\n";
    std::vector<Person> contacts;
    ImportCsv(file, false, zentalo::Windows1252(), contacts);
    ASSERT_EQ(contacts.size(), 1u) << c.prefixes << " " << c.kind;
    // No notes are expected, so a number that reached its field must not be repeated there as a
    // leftover.
    EXPECT_EQ(contacts[0], Contact({{F::LastName, "Lee"}, {c.field, "555-0100"}})) << c.prefixes << " " << c.kind
                                                                                   << ": " << Describe(contacts[0]);
  }
}

}  // namespace
