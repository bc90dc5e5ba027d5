/*
 * Checks how CSV text becomes contacts: which header names map to which fields, how quotes and
 * line breaks split records, how names are completed, and when a record counts as a duplicate.
 * Most tests are tables of file text and the contacts expected from it, run through a shared
 * helper that imports into a given list and returns the outcome. Tests about duplicates and
 * skipped records start from existing contacts, try replacing on and off, and compare the import's
 * counters too. The last test covers decoding, from Windows-1252 or UTF-8 input to UTF-8 fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addressbook/contacts/csv_import.h"
#include "addressbook/contacts/tests/contact_text.h"

namespace {

using namespace zentalo::addressbook;

using F = Person::Field;

// Takes the list by value and returns the changed copy, so a caller can reuse its existing
// contacts for the next run. Bytes that are not read as UTF-8 are decoded as Windows-1252.
std::vector<Person> ImportInto(std::vector<Person> contacts, const std::string& file, bool replace,
                                CsvImportResult* result = nullptr) {
  const CsvImportResult r = ImportCsv(file, replace, zentalo::Windows1252(), contacts);
  if (result != nullptr) *result = r;
  return contacts;
}

struct FileCase {
  const char* what;
  std::string file;
  std::vector<Person> expected;
};

// Imports into an empty list with replacing off, so two records with the same full name inside one
// file would come out as one contact. Tables for this helper need distinct names.
void ExpectImports(const std::vector<FileCase>& cases) {
  for (const FileCase& c : cases) {
    const std::vector<Person> got = ImportInto({}, c.file, false);
    EXPECT_EQ(got, c.expected) << c.what << "\n got:" << Describe(got) << "\n expected:" << Describe(c.expected);
  }
}

// A column is tied to a field by its position among the header names, so whatever upsets the
// counting in the header moves values into other fields. When two names mean the same field, the
// rightmost column decides, even if its value is empty.
TEST(CsvImport, HeaderNames) {
  // The empty header field is not counted: First Name, Last Name and Home City become columns 1 to
  // 3, so the record Ann,x,Lee,Oslo gives last name x, city Lee, and Oslo goes nowhere. The blanks
  // after commas do the opposite: they count in the header, putting Last Name in column 3, but not
  // before quoted record fields, so the third value, the e-mail address, becomes the last name.
  ExpectImports({
      {"every classic name, in a header of its own order",
       "Notes,Office Location,Department,Job Title,Company,Pager,Business Fax,Business Phone,"
       "Business Web Page,Business Country,Business State,Business Postal Code,Business City,"
       "Business Street,Personal Web Page,Mobile Phone,Home Fax,Home Phone,Home Country,Home State,"
       "Home Postal Code,Home City,Home Street,E-mail Address,Nickname,Name,Middle Name,Last Name,First Name\r\n"
       "n,o,d,j,c,pg,bf,bp,bw,bc,bs,bz,bci,bst,hw,m,hf,hp,hc,hs,hz,hci,hst,e,nick,dn,mid,last,first\r\n",
       Contacts({{{F::Notes, "n"}, {F::WorkOffice, "o"}, {F::WorkDept, "d"}, {F::WorkJobTitle, "j"},
                  {F::WorkCompany, "c"}, {F::WorkMobile, "pg"}, {F::WorkFax, "bf"}, {F::WorkPhone, "bp"},
                  {F::WorkWebPage, "bw"}, {F::WorkCountry, "bc"}, {F::WorkState, "bs"}, {F::WorkZip, "bz"},
                  {F::WorkCity, "bci"}, {F::WorkStreet, "bst"}, {F::HomeWebPage, "hw"}, {F::HomeMobile, "m"},
                  {F::HomeFax, "hf"}, {F::HomePhone, "hp"}, {F::HomeCountry, "hc"}, {F::HomeState, "hs"},
                  {F::HomeZip, "hz"}, {F::HomeCity, "hci"}, {F::HomeStreet, "hst"}, {F::Email, "e"},
                  {F::Nickname, "nick"}, {F::DisplayName, "dn"}, {F::MiddleName, "mid"},
                  {F::LastName, "last"}, {F::FirstName, "first"}}})},
      {"the other spellings of the classic table",
       "Full Name,Nick Name,Email,Phone Number,Web Page,Comments,Last Name\r\nF N,nn,e@x,1,w,c,L\r\n",
       Contacts({{{F::DisplayName, "F N"}, {F::Nickname, "nn"}, {F::Email, "e@x"}, {F::HomePhone, "1"},
                  {F::WorkWebPage, "w"}, {F::Notes, "c"}, {F::LastName, "L"}}})},
      {"Outlook Express: country/region",
       "Last Name,Home Country/Region,Business Country/Region\r\nLee,Canada,France\r\n",
       Contacts({{{F::LastName, "Lee"}, {F::HomeCountry, "Canada"}, {F::WorkCountry, "France"}}})},
      {"Notes in column 2 and Comments in column 4: column 4 wins",
       "Last Name,Notes,x,Comments\r\nLee,from notes,,from comments\r\n",
       Contacts({{{F::LastName, "Lee"}, {F::Notes, "from comments"}}})},
      {"the rightmost name wins even where its column is empty",
       "Last Name,Notes,Comments\r\nLee,from notes,\r\n", Contacts({{{F::LastName, "Lee"}}})},
      {"an empty header field shifts every later name one column to the left",
       "First Name,,Last Name,Home City\r\nAnn,x,Lee,Oslo\r\n",
       Contacts({{{F::FirstName, "Ann"}, {F::LastName, "x"}, {F::HomeCity, "Lee"}}})},
      {"a blank after each comma is a header token of its own, but is dropped before a quoted field",
       "\"First Name\", \"Last Name\", \"E-mail Address\"\r\n\"Ann\", \"Lee\", \"ann@example.com\"\r\n",
       Contacts({{{F::FirstName, "Ann"}, {F::LastName, "ann@example.com"}}})},
      {"names are exact: case and blanks count",
       "first name, Last Name,Last Name \r\nAnn,Lee,Lo\r\n", {}},
      {"an empty first line maps no column, so no record fills a field", "\r\nAnn,Lee\r\nBo,Ek\r\n", {}},
      {"a header of commas and quotes alone maps nothing", ",\"\",,\r\nAnn,Lee\r\n", {}},
  });
}

// A quote opens a quoted field wherever it stands and discards the text before it in that field.
// After the closing quote one character is skipped, which is normally the comma.
TEST(CsvImport, RecordFields) {
  const std::string header = "First Name,Last Name,Home Street,Notes\r\n";
  // In Ann,Le"e,x"y,z the Le is dropped, the quoted part gives e,x, and the y is skipped as if it
  // were the separator. The real comma then ends an empty field, so the street is empty and z
  // becomes the note. Line breaks inside quotes come out as CR LF even when the file uses LF
  // alone.
  ExpectImports({
      {"unquoted fields keep their blanks", header + "Ann , Lee,  1 Main St\r\n",
       Contacts({{{F::FirstName, "Ann "}, {F::LastName, " Lee"}, {F::HomeStreet, "  1 Main St"}}})},
      {"a quoted street over two lines joins them with CR LF; the field after it is whole",
       header + "Ann,Lee,\"1 Main St\r\nApt 2\",call first\r\n",
       Contacts({{{F::FirstName, "Ann"}, {F::LastName, "Lee"}, {F::HomeStreet, "1 Main St\r\nApt 2"},
                  {F::Notes, "call first"}}})},
      {"a quoted field over three lines, LF line ends",
       "First Name,Notes,Last Name\nAnn,\"one\ntwo\n\nfour\",Lee\n",
       Contacts({{{F::FirstName, "Ann"}, {F::Notes, "one\r\ntwo\r\n\r\nfour"}, {F::LastName, "Lee"}}})},
      {"commas inside quotes", header + "\"Lee, Ann\",x,\"a, b\"\r\n",
       Contacts({{{F::FirstName, "Lee, Ann"}, {F::LastName, "x"}, {F::HomeStreet, "a, b"}}})},
      {"text before an opening quote is dropped", header + "Ann,xy\"Lee\",z\r\n",
       Contacts({{{F::FirstName, "Ann"}, {F::LastName, "Lee"}, {F::HomeStreet, "z"}}})},
      {"the one character after a closing quote is skipped, whatever it is",
       header + "\"Ann\"x,Lee,z\r\n",
       Contacts({{{F::FirstName, "Ann"}, {F::LastName, ""}, {F::HomeStreet, "Lee"}, {F::Notes, "z"}}})},
      {"a quote inside an unquoted field opens a quoted field", header + "Ann,Le\"e,x\"y,z\r\n",
       Contacts({{{F::FirstName, "Ann"}, {F::LastName, "e,x"}, {F::HomeStreet, ""}, {F::Notes, "z"}}})},
      {"a record with fewer fields leaves the rest empty", header + "Ann\r\n", Contacts({{{F::FirstName, "Ann"}}})},
      {"the last line without a line break is imported whole", header + "Ann,Lee,1 Main St,note",
       Contacts({{{F::FirstName, "Ann"}, {F::LastName, "Lee"}, {F::HomeStreet, "1 Main St"}, {F::Notes, "note"}}})},
      {"a closing quote as the last character of the file", header + "Ann,\"Lee\"",
       Contacts({{{F::FirstName, "Ann"}, {F::LastName, "Lee"}}})},
      {"a single Ctrl+Z at the very end is the end of the file", header + "Ann,Lee\r\n\x1A",
       Contacts({{{F::FirstName, "Ann"}, {F::LastName, "Lee"}}})},
      {"a carriage return alone is text", header + "Ann,Lee,a\rb\r\n",
       Contacts({{{F::FirstName, "Ann"}, {F::LastName, "Lee"}, {F::HomeStreet, "a\rb"}}})},
  });
}

// The ways the old reader lost or corrupted people, each mended.
TEST(CsvImport, DoubledQuoteIsOneQuote) {
  // Notes comes before two other columns here, so a quote that is misread also shows up as a
  // shifted last name or city.
  const std::string header = "First Name,Notes,Last Name,Home City\r\n";
  // Four quotes in a row are an opening quote, a doubled one that stands for a single quote, and a
  // closing one. A doubled quote at a line end does not close the field, so the record goes on
  // with the next line.
  ExpectImports({
      {"quotes inside a note", header + "Ann,\"He said \"\"hi\"\"\",Lee,Oslo\r\n",
       Contacts({{{F::FirstName, "Ann"}, {F::Notes, "He said \"hi\""}, {F::LastName, "Lee"}, {F::HomeCity, "Oslo"}}})},
      {"an empty quoted field", header + "Ann,\"\",Lee,Oslo\r\n",
       Contacts({{{F::FirstName, "Ann"}, {F::LastName, "Lee"}, {F::HomeCity, "Oslo"}}})},
      {"a field that is one quote", header + "Ann,\"\"\"\",Lee\r\n",
       Contacts({{{F::FirstName, "Ann"}, {F::Notes, "\""}, {F::LastName, "Lee"}}})},
      {"a doubled quote at a line end, the field going on",
       header + "Ann,\"say \"\"\r\nyes\"\"\",Lee\r\n",
       Contacts({{{F::FirstName, "Ann"}, {F::Notes, "say \"\r\nyes\""}, {F::LastName, "Lee"}}})},
  });
}

TEST(CsvImport, LongLinesAreReadWhole) {
  // Long enough to show a reader that works through a buffer of limited size, which would cut the
  // field or split the record.
  const std::string note(20000, 'n');
  // Two long lines in one quoted field: 4000 + 2 + 4000 = 8002 characters, counting the CR LF kept
  // between them.
  const std::string longStreet = std::string(4000, 's') + "\r\n" + std::string(4000, 't');
  // Lee after the long field, and Bo in the record after it, show that reading goes on at the
  // right place.
  ExpectImports({
      {"a line of 20,000 characters", "First Name,Notes,Last Name\r\nAnn,\"" + note + "\",Lee\r\n",
       Contacts({{{F::FirstName, "Ann"}, {F::Notes, note}, {F::LastName, "Lee"}}})},
      {"an unquoted field of 20,000 characters", "Notes,Last Name\r\n" + note + ",Lee\r\n",
       Contacts({{{F::Notes, note}, {F::LastName, "Lee"}}})},
      {"a quoted field of two long lines", "Home Street,Last Name\r\n\"" + longStreet + "\",Lee\r\nBo\r\n",
       Contacts({{{F::HomeStreet, longStreet}, {F::LastName, "Lee"}}, {{F::HomeStreet, "Bo"}}})},
  });
}

// A missing closing quote makes the rest of the file part of the field: the line Bo,Ek ends up in
// Ann's note and is no contact of its own. Line breaks inside the text are kept, but the one at
// the very end of the file is dropped.
TEST(CsvImport, FileEndingInsideAQuotedFieldEndsTheRecordThere) {
  ExpectImports({
      {"no line break", "First Name,Notes\r\nAnn,\"half a note", Contacts({{{F::FirstName, "Ann"}, {F::Notes, "half a note"}}})},
      {"after a line break", "First Name,Notes\r\nAnn,\"half\r\n", Contacts({{{F::FirstName, "Ann"}, {F::Notes, "half"}}})},
      {"over several lines", "First Name,Notes\r\nAnn,\"one\r\ntwo\r\nBo,Ek\r\n",
       Contacts({{{F::FirstName, "Ann"}, {F::Notes, "one\r\ntwo\r\nBo,Ek"}}})},
  });
}

TEST(CsvImport, RecordsThatFillNoFieldAreSkipped) {
  // Four records without content: an empty line, commas alone, empty quoted fields, and more
  // commas than the header has columns. Ann follows them to show that reading continues.
  const std::string file =
      "First Name,Last Name,Nickname\r\n"
      "\r\n"
      ",,\r\n"
      "\"\",\"\"\r\n"
      ",,,,,,,,\r\n"
      "Ann,Lee\r\n";
  // A contact without names is where the old reader's blank records went.
  const std::vector<Person> existing = Contacts({{{F::Email, "nameless@example.com"}}});
  // With replacing on, a blank record would match the nameless contact and wipe its e-mail
  // address, so blank records have to be skipped before duplicates are looked for.
  for (bool replace : {false, true}) {
    CsvImportResult result;
    const std::vector<Person> got = ImportInto(existing, file, replace, &result);
    const std::vector<Person> expected = Contacts({{{F::Email, "nameless@example.com"}},
                                                    {{F::FirstName, "Ann"}, {F::LastName, "Lee"}}});
    EXPECT_EQ(got, expected) << "replace " << replace << Describe(got);
    EXPECT_EQ(result.skipped, 4u);
    EXPECT_EQ(result.appended, 1u);
    // Skipped records are counted apart from duplicates, so neither of these counters may move.
    EXPECT_EQ(result.replaced + result.dropped, 0u);
  }
}

// Empty first, middle and last names do not make two contacts equal. Otherwise Kiki would
// overwrite Bibi, or be dropped, and Gigi would be hit by the first record. A nickname does not
// take part in the comparison.
TEST(CsvImport, RecordsWithoutNamesAreNeverDuplicates) {
  const std::string file =
      "Nickname,E-mail Address,First Name\r\n"
      "Bibi,bibi@example.com\r\n"
      "Kiki,kiki@example.com\r\n"
      ",info@example.org\r\n";
  const std::vector<Person> existing = Contacts({{{F::Nickname, "Gigi"}}});
  // Both settings must give the same list: without a duplicate there is nothing to replace or
  // drop.
  for (bool replace : {false, true}) {
    CsvImportResult result;
    const std::vector<Person> got = ImportInto(existing, file, replace, &result);
    const std::vector<Person> expected = Contacts({{{F::Nickname, "Gigi"}},
                                                    {{F::Nickname, "Bibi"}, {F::Email, "bibi@example.com"}},
                                                    {{F::Nickname, "Kiki"}, {F::Email, "kiki@example.com"}},
                                                    {{F::Email, "info@example.org"}}});
    EXPECT_EQ(got, expected) << "replace " << replace << Describe(got);
    EXPECT_EQ(result.appended, 3u);
  }
}

// Completion runs when first, middle and last name are all empty. The display name is tried first,
// and the company becomes the last name if there is no display name to split.
TEST(CsvImport, NameCompletion) {
  // "Ann Q. Lee" splits into Ann, Q. and Lee, and Acme stays just the company. With a middle name
  // Q in the file neither step runs, so first and last name stay empty although a display name is
  // there.
  ExpectImports({
      {"company only: the company becomes the last name", "Company,Business Phone\r\nAcme,555\r\n",
       Contacts({{{F::WorkCompany, "Acme"}, {F::LastName, "Acme"}, {F::WorkPhone, "555"}}})},
      {"nickname only: the last name stays empty", "Nickname\r\nBibi\r\n", Contacts({{{F::Nickname, "Bibi"}}})},
      {"nickname and company: the company still becomes the last name", "Nickname,Company\r\nBibi,Acme\r\n",
       Contacts({{{F::Nickname, "Bibi"}, {F::WorkCompany, "Acme"}, {F::LastName, "Acme"}}})},
      {"a display name is split, and wins over the company", "Name,Company\r\nAnn Q. Lee,Acme\r\n",
       Contacts({{{F::DisplayName, "Ann Q. Lee"}, {F::WorkCompany, "Acme"}, {F::FirstName, "Ann"},
                  {F::MiddleName, "Q."}, {F::LastName, "Lee"}}})},
      {"any of the three names stops the completion", "Name,Middle Name,Company\r\nAnn Q. Lee,Q,Acme\r\n",
       Contacts({{{F::DisplayName, "Ann Q. Lee"}, {F::MiddleName, "Q"}, {F::WorkCompany, "Acme"}}})},
  });
}

// Two contacts are the same person when first, middle and last name agree. Capitals count, but a
// letter with a separate accent mark equals its composed form. Later records are also compared
// with contacts added earlier from the same file.
TEST(CsvImport, Duplicates) {
  // The two records differ in the e-mail address alone, so the address left in the result tells
  // which of them won.
  const std::string twice =
      "First Name,Last Name,Middle Name,E-mail Address\r\n"
      "Ann,Lee,Q,first@example.com\r\n"
      "Ann,Lee,Q,second@example.com\r\n";
  struct Case {
    const char* what;
    std::vector<Person> existing;
    std::string file;
    bool replace;
    std::vector<Person> expected;
    // These count records, not contacts: one person twice with replacing on is 1 appended and 1
    // replaced, though the list grows by one.
    std::size_t appended, replaced, dropped;
  };
  // Replacing takes over the whole record, including its empty fields: the old note and phone of
  // the first Ann are gone, while her twin stays untouched. Acme twice gives 0 appended and 2
  // replaced, both on the same existing contact. Some literals are split after a hex escape
  // because the e that follows would be read as another hex digit.
  const std::vector<Case> cases = {
      {"the same person twice, replace off: the second is dropped", {}, twice, false,
       Contacts({{{F::FirstName, "Ann"}, {F::LastName, "Lee"}, {F::MiddleName, "Q"}, {F::Email, "first@example.com"}}}),
       1, 0, 1},
      {"the same person twice, replace on: the second overwrites the first", {}, twice, true,
       Contacts({{{F::FirstName, "Ann"}, {F::LastName, "Lee"}, {F::MiddleName, "Q"}, {F::Email, "second@example.com"}}}),
       1, 1, 0},
      {"names differing only in capitals are no duplicates",
       Contacts({{{F::FirstName, "ann"}, {F::LastName, "LEE"}, {F::MiddleName, "Q"}}}), twice, true,
       Contacts({{{F::FirstName, "ann"}, {F::LastName, "LEE"}, {F::MiddleName, "Q"}},
                 {{F::FirstName, "Ann"}, {F::LastName, "Lee"}, {F::MiddleName, "Q"}, {F::Email, "second@example.com"}}}),
       1, 1, 0},
      {"replace overwrites all 29 fields; the first of two equal contacts is the duplicate",
       Contacts({{{F::FirstName, "Ann"}, {F::LastName, "Lee"}, {F::MiddleName, "Q"}, {F::Notes, "old"}, {F::HomePhone, "1"}},
                 {{F::FirstName, "Ann"}, {F::LastName, "Lee"}, {F::MiddleName, "Q"}, {F::Notes, "twin"}}}),
       "Middle Name,First Name,Last Name\r\nQ,Ann,Lee\r\n", true,
       Contacts({{{F::FirstName, "Ann"}, {F::LastName, "Lee"}, {F::MiddleName, "Q"}},
                 {{F::FirstName, "Ann"}, {F::LastName, "Lee"}, {F::MiddleName, "Q"}, {F::Notes, "twin"}}}),
       0, 1, 0},
      {"a different middle name is another person",
       Contacts({{{F::FirstName, "Ann"}, {F::LastName, "Lee"}}}), twice, false,
       Contacts({{{F::FirstName, "Ann"}, {F::LastName, "Lee"}},
                 {{F::FirstName, "Ann"}, {F::LastName, "Lee"}, {F::MiddleName, "Q"}, {F::Email, "first@example.com"}}}),
       1, 0, 1},
      {"a name written decomposed is the same name written composed",
       Contacts({{{F::FirstName, "Jose\xCC\x81"}, {F::LastName, "Nun\xCC\x83""ez"}}}),  // accents apart
       "First Name,Last Name,Notes\r\nJos\xC3\xA9,Nu\xC3\xB1""ez,n\r\n", true,
       Contacts({{{F::FirstName, "Jos\xC3\xA9"}, {F::LastName, "Nu\xC3\xB1""ez"}, {F::Notes, "n"}}}), 0, 1, 0},
      {"a name with another accent is another name",
       Contacts({{{F::FirstName, "Jose\xCC\x81"}}}), "First Name\r\nJos\xC3\xA8\r\n", true,
       Contacts({{{F::FirstName, "Jose\xCC\x81"}}, {{F::FirstName, "Jos\xC3\xA8"}}}), 1, 0, 0},
      {"completed names take part: a company twice",
       Contacts({{{F::LastName, "Acme"}, {F::HomePhone, "1"}}}), "Company,Notes\r\nAcme,a\r\nAcme,b\r\n", true,
       Contacts({{{F::LastName, "Acme"}, {F::WorkCompany, "Acme"}, {F::Notes, "b"}}}), 0, 2, 0},
  };
  for (const Case& c : cases) {
    CsvImportResult result;
    const std::vector<Person> got = ImportInto(c.existing, c.file, c.replace, &result);
    EXPECT_EQ(got, c.expected) << c.what << Describe(got);
    EXPECT_EQ(result.appended, c.appended) << c.what;
    EXPECT_EQ(result.replaced, c.replaced) << c.what;
    EXPECT_EQ(result.dropped, c.dropped) << c.what;
    // Dropped records do not count as a change, since they leave the list as it was.
    EXPECT_EQ(result.Changed(), c.appended + c.replaced != 0) << c.what;
    EXPECT_FALSE(result.emptyFile) << c.what;
  }
}

// A file is empty when nothing remains besides a byte-order mark or the closing Ctrl+Z. A lone
// line break is already a header line, although it names no column. The import command depends on
// the difference: it shows no message for an empty file but reports a header-only file as
// finished.
TEST(CsvImport, EmptyAndHeaderOnlyFiles) {
  const std::vector<Person> existing = Contacts({{{F::LastName, "Lee"}}});
  struct Case {
    const char* what;
    std::string file;
    bool emptyFile;
  };
  const std::vector<Case> cases = {
      {"nothing at all", "", true},
      {"a UTF-8 byte-order mark alone", "\xEF\xBB\xBF", true},
      {"a Ctrl+Z alone", "\x1A", true},
      {"a header line alone", "First Name,Last Name\r\n", false},
      {"a header line without a line break", "First Name,Last Name", false},
      {"an empty header line alone", "\r\n", false},
  };
  for (const Case& c : cases) {
    // With or without replacing, the existing contact must come back unchanged and the result must
    // report no change.
    for (bool replace : {false, true}) {
      CsvImportResult result;
      EXPECT_EQ(ImportInto(existing, c.file, replace, &result), existing) << c.what;
      EXPECT_EQ(result.emptyFile, c.emptyFile) << c.what;
      EXPECT_FALSE(result.Changed()) << c.what;
    }
  }
}

// The second half repeats the names of the first: records 7 and 2507 are both L7,F. With replacing
// off the later one is dropped, which leaves 2500 contacts. Comparing the whole vectors checks the
// order too.
TEST(CsvImport, ReadsAllThousandsOfRecordsInOrder) {
  std::string file = "Last Name,First Name\r\n";
  std::vector<Person> expected;
  for (int i = 0; i < 5000; ++i) {
    file += "L" + std::to_string(i % 2500) + ",F\r\n";
    // Just the first 2500 records are expected; from i = 2500 on the names start again at L0.
    if (i < 2500) expected.push_back(Contact({{F::LastName, "L" + std::to_string(i)}, {F::FirstName, "F"}}));
  }
  CsvImportResult result;
  EXPECT_EQ(ImportInto({}, file, false, &result), expected);
  EXPECT_EQ(result.appended, 2500u);
  EXPECT_EQ(result.dropped, 2500u);
}

}  // namespace

namespace {

// Covers both input encodings and the count of replaced characters that ends up in the closing
// message.
TEST(CsvImport, TextEndsAsUtf8AndWhatCannotBeReadIsCounted) {
  struct Case {
    const char* what;
    std::string file;
    std::string first;
    std::string last;
    std::size_t replaced;
    std::string message;
  };
  // The bytes in J\xF6rg are not valid UTF-8 and no mark precedes them, so they are read in the
  // code page. With the mark in front the file is UTF-8, and bad bytes become U+FFFD: one for \xFF
  // and one for the cut-off pair \xE2\x82, which makes 2. The letter after the closing quote takes
  // two bytes and is skipped as one character, so Lee stays whole.
  const std::vector<Case> cases = {
      {"the code page", "First Name,Last Name\r\nJ\xF6rg,M\xFCller\r\n", "J\xC3\xB6rg", "M\xC3\xBCller", 0,
       "Import finished."},
      {"UTF-8, any script", "First Name,Last Name\r\n\xC5\x81ukasz,\xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80\r\n",
       "\xC5\x81ukasz", "\xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80", 0, "Import finished."},
      // A look-alike of a separator is no separator.
      {"a full-width comma", "First Name,Last Name\r\nAnn\xEF\xBC\x8CLee,Ek\r\n", "Ann\xEF\xBC\x8CLee", "Ek", 0,
       "Import finished."},
      {"the character after a closing quote is skipped whole", "First Name,Last Name\r\n\"Ann\"\xC3\x98Lee\r\n",
       "Ann", "Lee", 0, "Import finished."},
      {"invalid UTF-8 after the mark", "\xEF\xBB\xBF" "First Name,Last Name\r\nA\xFF" "b,C\xE2\x82\r\n",
       "A\xEF\xBF\xBD" "b", "C\xEF\xBF\xBD", 2,
       "Import finished. 2 characters that could not be read were replaced with \xEF\xBF\xBD."},
  };
  for (const Case& c : cases) {
    CsvImportResult result;
    const std::vector<Person> got = ImportInto({}, c.file, false, &result);
    // Stops the test here if the count is wrong, because the next lines index the first contact.
    ASSERT_EQ(got.size(), 1u) << c.what << Describe(got);
    EXPECT_EQ(got[0][F::FirstName], c.first) << c.what;
    EXPECT_EQ(got[0][F::LastName], c.last) << c.what;
    EXPECT_EQ(result.replacedCharacters, c.replaced) << c.what;
    // The message mentions replaced characters when there are some; with a count of 0 it is the
    // plain sentence.
    EXPECT_EQ(ImportFinishedMessage(result), c.message) << c.what;
  }
}

}  // namespace
