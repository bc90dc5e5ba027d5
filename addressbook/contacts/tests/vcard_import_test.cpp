// The vCard import, property by property and encoding by encoding, on
// small cards written out in full. Native builds read with Windows-1252 as
// the ANSI code page; the expected text is typed in Windows-1252 and
// compared in UTF-8 (see Utf8From1252).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addressbook/contacts/contact_files.h"
#include "addressbook/contacts/tests/contact_text.h"
#include "addressbook/contacts/vcard_import.h"
#include "addressbook/contacts/vcard_lines.h"

namespace {

using namespace zentalo::addressbook;
using F = Person::Field;

std::string Card(const std::string& version, const std::string& body) {
  return "BEGIN:VCARD\r\nVERSION:" + version + "\r\n" + body + "END:VCARD\r\n";
}

// The first Windows1252 is the code page for bytes that are not UTF-8 and whose charset is unnamed
// or unreadable; the second is the decoder asked for the charsets a card names. The reader accepts
// a null skipped, so callers that don't need the count leave it out.
std::vector<Person> Read(const std::string& file, std::size_t* skipped = nullptr) {
  return ReadVCardContacts(file, zentalo::Windows1252(), zentalo::Windows1252(), skipped);
}

// One card and the fields it must fill. A field not listed in expected has to come back empty, so
// a value that lands in the wrong place fails the comparison as surely as one that is lost.
struct Case {
  const char* what;
  std::string file;
  FieldValues expected;
};

TEST(VCardImport, EachPropertyAndEncoding) {
  // Many rows show a fixed order of choice. Three TYPE=CELL numbers fill HomeMobile, then
  // WorkMobile, and the third becomes the note "Mobile: 3"; with PREF=1 on the second, that one
  // takes HomeMobile and the first moves to WorkMobile. In an address the street comes before the
  // two parts that precede it, so "PO 7;Unit 2;1 Main St" reads "1 Main St", "Unit 2", "PO 7" on
  // three lines. What finds no free field goes to the notes under a label, after the card's own
  // NOTE lines.
  const std::vector<Case> cases = {
      {"N and FN", Card("3.0", "N:Smith;John;Q.;;\r\nFN:John Q. Smith\r\n"),
       {{F::LastName, "Smith"}, {F::FirstName, "John"}, {F::MiddleName, "Q."}, {F::DisplayName, "John Q. Smith"}}},
      {"FN alone is split", Card("3.0", "FN:Jane Doe\r\n"),
       {{F::DisplayName, "Jane Doe"}, {F::LastName, "Doe"}}},
      {"prefix and suffix FN lacks", Card("3.0", "N:Lee;Ann;;Dr.;PhD\r\nFN:Ann Lee\r\n"),
       {{F::LastName, "Lee"}, {F::FirstName, "Ann"}, {F::DisplayName, "Ann Lee"},
        {F::Notes, "Name prefix: Dr.\r\nName suffix: PhD"}}},
      {"nickname, title, org with units", Card("3.0", "N:Lee;Ann\r\nNICKNAME:Annie\r\nTITLE:Boss\r\n"
                                                      "ORG:Acme\\, Inc.;Sales;East\r\n"),
       {{F::LastName, "Lee"}, {F::FirstName, "Ann"}, {F::Nickname, "Annie"}, {F::WorkJobTitle, "Boss"},
        {F::WorkCompany, "Acme, Inc."}, {F::WorkDept, "Sales, East"}}},
      {"escapes in 3.0", Card("3.0", "N:Lee;Ann\r\nNOTE:a\\nb\\, c\\; d\\\\e\\N\r\n"),
       {{F::LastName, "Lee"}, {F::FirstName, "Ann"}, {F::Notes, "a\r\nb, c; d\\e\r\n"}}},
      {"2.1 keeps other backslashes", Card("2.1", "N:Lee;Ann\r\nNOTE:C:\\new\\, ok\r\n"),
       {{F::LastName, "Lee"}, {F::FirstName, "Ann"}, {F::Notes, "C:\\new, ok"}}},
      {"folded lines", Card("3.0", "N:Lee;Ann\r\nNOTE:one \r\n two\r\n\tthree\r\n"),
       {{F::LastName, "Lee"}, {F::FirstName, "Ann"}, {F::Notes, "one twothree"}}},
      {"LF and CR line ends", "BEGIN:VCARD\nVERSION:3.0\nN:Lee;Ann\rEMAIL:a@x\nEND:VCARD",
       {{F::LastName, "Lee"}, {F::FirstName, "Ann"}, {F::Email, "a@x"}}},
      {"quoted-printable with soft breaks and charset",
       Card("2.1", "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=\r\n=B6rg\r\n"
                   "NOTE;QUOTED-PRINTABLE:line=0D=0Anext=3D=\r\nend\r\n"),
       {{F::LastName, "M\xFCller"}, {F::FirstName, "J\xF6rg"}, {F::Notes, "line\r\nnext=end"}}},
      {"quoted-printable in ISO-8859-1",
       Card("2.1", "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:G=FCnther\r\n"), {{F::LastName, "G\xFCnther"}}},
      {"8-bit text in the charset it names", Card("2.1", "N;CHARSET=windows-1252:\x80uro;\xE9\r\n"),
       {{F::LastName, "\x80uro"}, {F::FirstName, "\xE9"}}},
      {"a tel: link's escapes that are no UTF-8", Card("3.0", "N:Lee\r\nTEL;TYPE=CELL:tel:+1%FF2\r\n"),
       {{F::LastName, "Lee"}, {F::HomeMobile, "+1\xEF\xBF\xBD" "2"}}},
      {"a charset the system cannot read: the file's code page", Card("2.1", "N;CHARSET=x-unknown:G\xFCnther\r\n"),
       {{F::LastName, "G\xFCnther"}}},
      {"UTF-8 in 3.0, a character 1252 lacks", Card("3.0", "N:Jos\xC3\xA9;\xE4\xB8\xAD\r\n"),
       {{F::LastName, "Jos\xE9"}, {F::FirstName, "\xE4\xB8\xAD"}}},
      {"phones by type, any form and case",
       Card("3.0", "N:Lee\r\nTEL;TYPE=cell:1\r\nTEL;type=WORK;type=FAX:2\r\nTEL;TYPE=HOME,VOICE:3\r\n"
                   "TEL;WORK;VOICE:4\r\nTEL;TYPE=\"home,fax\":5\r\nTEL;TYPE=WORK,CELL:6\r\n"),
       {{F::LastName, "Lee"}, {F::HomeMobile, "1"}, {F::WorkFax, "2"}, {F::HomePhone, "3"}, {F::WorkPhone, "4"},
        {F::HomeFax, "5"}, {F::WorkMobile, "6"}}},
      {"no free field: notes", Card("3.0", "N:Lee\r\nTEL;TYPE=CELL:1\r\nTEL;TYPE=CELL:2\r\nTEL;TYPE=CELL:3\r\n"
                                           "EMAIL:a@x\r\nEMAIL:b@x\r\nTEL;TYPE=HOME:4\r\nTEL;TYPE=HOME:5\r\n"),
       {{F::LastName, "Lee"}, {F::HomeMobile, "1"}, {F::WorkMobile, "2"}, {F::Email, "a@x"}, {F::HomePhone, "4"},
        {F::Notes, "Mobile: 3\r\nE-mail: b@x\r\nHome phone: 5"}}},
      {"preferred number first, tel: uri", Card("4.0", "N:Lee\r\nTEL;TYPE=cell:1\r\nTEL;TYPE=cell;PREF=1:"
                                                       "tel:2\r\nTEL;TYPE=cell:3\r\n"),
       {{F::LastName, "Lee"}, {F::HomeMobile, "2"}, {F::WorkMobile, "1"}, {F::Notes, "Mobile: 3"}}},
      {"a tel: link: the number as written, ext= after a pause",
       Card("4.0", "N:Lee\r\nTEL;VALUE=uri;TYPE=cell:tel:+1-555-555-0100;ext=123\r\n"),
       {{F::LastName, "Lee"}, {F::HomeMobile, "+1-555-555-0100,123"}}},
      {"tel: links decoded in 3.0 too; VALUE=text stays as written",
       Card("3.0", "N:Lee\r\nTEL;TYPE=home:tel:%2B1-555-0199;phone-context=x\r\nTEL;TYPE=work;VALUE=text:tel:5\r\n"),
       {{F::LastName, "Lee"}, {F::HomePhone, "+1-555-0199"}, {F::WorkPhone, "tel:5"}}},
      {"untyped phones fill the free fields", Card("3.0", "N:Lee\r\nTEL:1\r\nTEL;TYPE=VOICE:2\r\n"),
       {{F::LastName, "Lee"}, {F::HomePhone, "1"}, {F::WorkPhone, "2"}}},
      {"grouped labels", Card("3.0", "N:Lee\r\nitem1.TEL:1\r\nitem1.X-ABLabel:_$!<Mobile>!$_\r\n"
                                     "item2.EMAIL:a@x\r\nitem3.EMAIL:b@x\r\nITEM3.X-ABLABEL:Old school\r\n"),
       {{F::LastName, "Lee"}, {F::HomeMobile, "1"}, {F::Email, "a@x"}, {F::Notes, "Old school: b@x"}}},
      {"addresses", Card("3.0", "N:Lee\r\nADR;TYPE=WORK:PO 7;Unit 2;1 Main St;Leeds;Yorks;LS1;UK\r\n"
                                "ADR:;;2 High St\\nBack;York;;Y1;\r\nADR;TYPE=HOME:;;3 Low St;Hull;;;\r\n"),
       {{F::LastName, "Lee"}, {F::WorkStreet, "1 Main St\r\nUnit 2\r\nPO 7"}, {F::WorkCity, "Leeds"},
        {F::WorkState, "Yorks"}, {F::WorkZip, "LS1"}, {F::WorkCountry, "UK"},
        {F::HomeStreet, "2 High St\r\nBack"}, {F::HomeCity, "York"}, {F::HomeZip, "Y1"},
        {F::Notes, "Home address: 3 Low St, Hull"}}},
      {"web pages and notes", Card("3.0", "N:Lee\r\nURL:http://w\r\nURL;TYPE=HOME:http://h\r\n"
                                          "URL:http://x\r\nNOTE:one\r\nNOTE:two\r\n"),
       {{F::LastName, "Lee"}, {F::WorkWebPage, "http://w"}, {F::HomeWebPage, "http://h"},
        {F::Notes, "one\r\ntwo\r\nWeb page: http://x"}}},
      {"a second N and FN go to the notes",
       Card("3.0", "N:Lee;Ann\r\nFN:Ann Lee\r\nN:Smith;Ann;B;Dr.;\r\nFN:Annie\r\n"),
       {{F::LastName, "Lee"}, {F::FirstName, "Ann"}, {F::DisplayName, "Ann Lee"},
        {F::Notes, "Name: Dr. Ann B Smith\r\nDisplay name: Annie"}}},
      {"a phone's company card: the company as last name, its home page the work page",
       Card("3.0", "N:;;;;\r\nFN:City Plumbing\r\nORG:City Plumbing;\r\nitem1.URL:http://c\r\n"
                   "item1.X-ABLabel:_$!<HomePage>!$_\r\n"),
       {{F::LastName, "City Plumbing"}, {F::DisplayName, "City Plumbing"}, {F::WorkCompany, "City Plumbing"},
        {F::WorkWebPage, "http://c"}}},
      {"X-ABShowAs:COMPANY", Card("3.0", "FN:Pipes\r\nORG:Pipes Ltd\r\nX-ABShowAs:COMPANY\r\nURL;TYPE=HOME:http://p\r\n"),
       {{F::LastName, "Pipes Ltd"}, {F::DisplayName, "Pipes"}, {F::WorkCompany, "Pipes Ltd"},
        {F::WorkWebPage, "http://p"}}},
      {"a person named after the company stays a person", Card("3.0", "N:Ford;Henry\r\nFN:Ford\r\nORG:Ford\r\n"),
       {{F::LastName, "Ford"}, {F::FirstName, "Henry"}, {F::DisplayName, "Ford"}, {F::WorkCompany, "Ford"}}},
      {"CHARSET=UTF8", Card("2.1", "N;CHARSET=UTF8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller\r\n"),
       {{F::LastName, "M\xFCller"}}},
      {"a soft break at the end of the file", "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee\r\nNOTE;QUOTED-PRINTABLE:a=3Db=\r\n",
       {{F::LastName, "Lee"}, {F::Notes, "a=b"}}},
      {"skipped properties and photo", Card("3.0", "N:Lee\r\nPHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQ\r\n"
                                                   " SkZJRgAB\r\nBDAY:1990-01-01\r\nX-FOO;BAR=\"a:b\":c\r\n"
                                                   "EMAIL;ENCODING=BASE64:YUB4\r\n"),
       {{F::LastName, "Lee"}}},
  };
  for (const Case& c : cases) {
    // Starts at a value no row expects, so a reader that never writes the count fails the check
    // for 0 below.
    std::size_t skipped = 9;
    const std::vector<Person> contacts = Read(c.file, &skipped);
    // contacts[0] is read further down, so a card that yields no contact must end the test here.
    ASSERT_EQ(contacts.size(), 1u) << c.what;
    EXPECT_EQ(skipped, 0u) << c.what;
    // The reader hands back UTF-8 while the expected names are typed as Windows-1252 bytes, so
    // they are converted before the comparison: the single byte FC in "M\xFCller" becomes C3 BC.
    const Person expected = Utf8From1252(Contact(c.expected));
    EXPECT_EQ(contacts[0], expected) << c.what << "\n got:      " << Describe(contacts[0])
                                     << "\n expected: " << Describe(expected);
  }
}

TEST(VCardImport, CardsOfAFile) {
  struct FileCase {
    const char* what;
    std::string file;
    std::vector<std::string> lastNames;
    std::size_t skipped;
  };
  // Contacts come in the order their BEGIN lines appear, which is why the nested row gives A,
  // Inner, B although Inner ends before A does. A BEGIN right after an AGENT line is different:
  // that inner card yields no contact at all. Neither a following BEGIN nor the end of the file
  // loses a card that has no END. Only the card without any property counts as skipped; lines
  // outside a card are ignored and not counted.
  const std::vector<FileCase> cases = {
      {"several cards, blank lines between", "\xEF\xBB\xBF\r\n" + Card("3.0", "N:A\r\n") + "\r\n" +
                                                 Card("2.1", "N:B\r\n") + Card("4.0", "N:C\r\n"),
       {"A", "B", "C"}, 0},
      {"an empty card is skipped", Card("3.0", "") + Card("3.0", "N:A\r\n"), {"A"}, 1},
      {"a card without END", "BEGIN:VCARD\r\nN:A\r\nBEGIN:VCARD\r\nN:B\r\n", {"A", "B"}, 0},
      {"an AGENT's card is part of its card",
       Card("2.1", "N:A\r\nAGENT:\r\nBEGIN:VCARD\r\nN:Agent\r\nEND:VCARD\r\nEMAIL:a@x\r\n") + Card("3.0", "N:B\r\n"),
       {"A", "B"}, 0},
      {"lines outside cards", "junk\r\n" + Card("3.0", "N:A\r\n") + "N:B\r\n", {"A"}, 0},
      {"a card inside a card: the card around it goes on after",
       Card("3.0", "N:A\r\nBEGIN:VCARD\r\nN:Inner\r\nEND:VCARD\r\nEMAIL:a@x\r\n") + Card("3.0", "N:B\r\n"),
       {"A", "Inner", "B"}, 0},
  };
  for (const FileCase& c : cases) {
    std::size_t skipped = 0;
    const std::vector<Person> contacts = Read(c.file, &skipped);
    std::vector<std::string> names;
    for (const Person& person : contacts) names.emplace_back(person[F::LastName]);
    EXPECT_EQ(names, c.lastNames) << c.what;
    EXPECT_EQ(skipped, c.skipped) << c.what;
  }
  // The table above compares last names alone and would not notice where the EMAIL after the inner
  // END went. Here it must belong to the outer card, and the inner name must not overwrite A.
  for (const char* inner : {"AGENT:\r\nBEGIN:VCARD\r\nN:Agent\r\nEND:VCARD\r\n",
                            "BEGIN:VCARD\r\nN:Inner\r\nEND:VCARD\r\n"}) {
    EXPECT_EQ(Read(Card("2.1", std::string("N:A\r\n") + inner + "EMAIL:a@x\r\n"))[0],
              Contact({{F::LastName, "A"}, {F::Email, "a@x"}}))
        << inner;
  }
}

// A double-byte code page whose character can end in 0x5C, the backslash:
// Shift-JIS writes U+30BD as 83 5C. Every other byte as Windows-1252.
class ShiftJisLike final : public zentalo::CodePage {
 protected:
  // Copies the stretch before each 83 5C pair through Windows-1252, then writes U+30BD for the
  // pair and goes on behind it. For "\x83\x5C;Ann" the first stretch is empty, the pair is written
  // and at becomes 2; the next search finds nothing, so ";Ann" is copied and the loop ends. In
  // that last round found - at is far larger than the text, which substr cuts down to what is
  // left.
  std::size_t DecodeToUtf8(std::string_view text, std::string& utf8) const override {
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t found = text.find("\x83\x5C", at);
      zentalo::Windows1252().AppendUtf8(text.substr(at, found - at), utf8);
      if (found == std::string_view::npos) break;
      utf8 += "\xE3\x82\xBD";
      at = found + 2;
    }
    return 0;
  }
  // Reading a card needs decoding only, so the two encoders refuse the text or write nothing.
  bool EncodeExact(std::string_view, std::string&) const override { return false; }
  void EncodeLossy(std::string_view, std::string&) const override {}
};

TEST(VCardImport, ReadsTheCodePageBeforeItUnescapes) {
  // Both values put the 5C byte where unescaping first would misread it. In N it stands before the
  // semicolon, so the two would become a literal ";" and last and first name would run together.
  // In NOTE the bytes 5C 5C would turn into one backslash followed by a plain n, and the line
  // break would be lost.
  const std::string card = Card("3.0", "N:\x83\x5C;Ann\r\nNOTE:\x83\x5C\\n\r\n");
  const std::vector<Person> contacts = ReadVCardContacts(card, ShiftJisLike(), zentalo::Windows1252());
  ASSERT_EQ(contacts.size(), 1u);
  EXPECT_EQ(contacts[0],
            Contact({{F::LastName, "\xE3\x82\xBD"}, {F::FirstName, "Ann"}, {F::Notes, "\xE3\x82\xBD\r\n"}}))
      << Describe(contacts[0]);
}

// Knows windows-1251 alone: Д is C4 there.
class Cyrillic final : public zentalo::CodePageDecoder {
 public:
  bool AppendUtf8(unsigned codePage, std::string_view text, std::string& utf8, std::size_t&) const override {
    // Returning false says that the charset cannot be read here and leaves utf8 untouched. The
    // counter is not touched either, so the replacements counted in the test below come from the
    // reader's own handling of UTF-8.
    if (codePage != 1251) return false;
    // Only C4 is translated; the other bytes pass through as they are, which is enough for the
    // ASCII letters around it in "=C4ima".
    for (const char c : text) utf8 += c == '\xC4' ? std::string("\xD0\x94") : std::string(1, c);
    return true;
  }
};

TEST(VCardImport, CharsetsEndAsUtf8AndWhatCannotBeReadIsCounted) {
  // The NOTE holds two kinds of bad UTF-8: FF, which can begin no character, and E2 82, the first
  // two bytes of a three-byte character cut short by the end of the value. The cut character gives
  // one U+FFFD for both bytes, not one for each, so the total is 2.
  const std::string card = Card("2.1", "N;CHARSET=WINDOWS-1251;ENCODING=QUOTED-PRINTABLE:=C4ima;Ann\r\n"
                                       "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a=FFb=E2=82\r\n");
  std::size_t replaced = 0;
  const std::vector<Person> contacts =
      ReadVCardContacts(card, zentalo::Windows1252(), Cyrillic(), nullptr, &replaced);
  ASSERT_EQ(contacts.size(), 1u);
  EXPECT_EQ(contacts[0], Contact({{F::LastName, "\xD0\x94ima"}, {F::FirstName, "Ann"},
                                  {F::Notes, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"}}))
      << Describe(contacts[0]);
  EXPECT_EQ(replaced, 2u);

  // A name of 100,000 characters is read whole.
  std::string longName;
  // Each round adds a character of two bytes, so the name is 200,000 bytes long and a limit
  // counted in bytes would show as well.
  for (int i = 0; i < 100000; ++i) longName += "\xC5\x81";
  std::vector<Person> imported;
  // The first name is a lone C3, a lead byte with nothing after it, so exactly one character is
  // replaced in the whole file. That also brings out the singular wording of the message checked
  // below.
  const CsvImportResult result = ImportContactFile("\xEF\xBB\xBF" + Card("3.0", "N:" + longName + ";\xC3\r\n"),
                                                   false, zentalo::Windows1252(), zentalo::Windows1252(), imported);
  ASSERT_EQ(imported.size(), 1u);
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both long strings on a failure.
  EXPECT_TRUE(imported[0][F::LastName] == longName);
  EXPECT_EQ(imported[0][F::FirstName], "\xEF\xBF\xBD");
  EXPECT_EQ(result.replacedCharacters, 1u);
  EXPECT_EQ(ImportFinishedMessage(result),
            "Import finished. 1 character that could not be read was replaced with \xEF\xBF\xBD.");
}

TEST(VCardImport, ContentDecidesTheKindOfFile) {
  struct KindCase {
    std::string bytes;
    bool vcard;
  };
  // A byte order mark, blank lines and spaces around the marker are passed over, and neither
  // letter case nor a missing line end matters. The first line with text must be the marker and
  // nothing more: one letter extra, as in BEGIN:VCARDS, or a CSV column before it makes the answer
  // false.
  const std::vector<KindCase> cases = {
      {"BEGIN:VCARD\r\n", true},
      {"\xEF\xBB\xBF\r\n\r\n  begin:vCard \r\nN:A", true},
      {"BEGIN:VCARD", true},
      {"First Name,BEGIN:VCARD\r\n", false},
      {"BEGIN:VCARDS\r\n", false},
      {"", false},
      {"\r\n", false},
  };
  for (const KindCase& c : cases) EXPECT_EQ(LooksLikeVCard(c.bytes), c.vcard) << c.bytes;

  // The same import entry point reads either, and duplicates follow the
  // CSV import's rules.
  std::vector<Person> contacts = Contacts({{{F::FirstName, "Ann"}, {F::LastName, "Lee"}}});
  // With true as the second argument a contact of the same name is replaced, so Ann Lee keeps
  // position 0 and gains the e-mail, while Bo is new and goes to position 1. The calls that follow
  // build on this list.
  CsvImportResult result = ImportContactFile(Card("3.0", "N:Lee;Ann\r\nEMAIL:a@x\r\n") + Card("3.0", "N:Bo\r\n"),
                                             true, zentalo::Windows1252(), zentalo::Windows1252(), contacts);
  EXPECT_EQ(result.replaced, 1u);
  EXPECT_EQ(result.appended, 1u);
  EXPECT_EQ(contacts[0][F::Email], "a@x");
  result = ImportContactFile("Last Name\r\nCy\r\n", false, zentalo::Windows1252(), zentalo::Windows1252(), contacts);
  EXPECT_EQ(result.appended, 1u);
  // With false the contact already in the list wins: the new Bo is dropped, the size stays 3 and
  // Cy keeps position 2.
  result = ImportContactFile(Card("3.0", "N:Bo\r\nEMAIL:b@x\r\n"), false, zentalo::Windows1252(), zentalo::Windows1252(), contacts);
  EXPECT_EQ(result.dropped, 1u);
  ASSERT_EQ(contacts.size(), 3u);
  EXPECT_EQ(contacts[2][F::LastName], "Cy");
  // UTF-16 with its mark: read once its text is known.
  static constexpr char kUtf16[] = "\xFF\xFE" "B\0E\0G\0I\0N\0:\0V\0C\0A\0R\0D\0\r\0\n\0N\0:\0Z\0\xE9\0\r\0\n\0"
                            "E\0N\0D\0:\0V\0C\0A\0R\0D\0";
  std::vector<Person> fromUtf16;
  // The length is given because the text is full of zero bytes, and a string built from the
  // pointer alone would stop at the first one. Taking 1 off sizeof removes only the terminator the
  // compiler adds; the written \0 after the last D is the high byte of that letter and has to
  // stay.
  ImportContactFile(std::string(kUtf16, sizeof kUtf16 - 1), false, zentalo::Windows1252(), zentalo::Windows1252(), fromUtf16);
  ASSERT_EQ(fromUtf16.size(), 1u);
  EXPECT_EQ(fromUtf16[0][F::LastName], "Z\xC3\xA9");
}

}  // namespace
