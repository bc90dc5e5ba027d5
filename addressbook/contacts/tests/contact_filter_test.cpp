#include "addressbook/contacts/contact_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addressbook/store/tests/diskless_document.h"

namespace {

using namespace zentalo::addressbook;

Person Make(std::initializer_list<std::pair<Person::Field, const char*>> fields) {
  Person person;
  for (const auto& [field, text] : fields) person.Set(field, text);
  return person;
}

// Windows-1252, as the native builds know it.
const TextFold& Fold1252() {
  static const TextFold fold{Windows1252Converter()};
  return fold;
}

// A code page as the system would describe it, by the rows that matter
// (byte, character, lower case, plain letter): ASCII as everywhere, the
// lead bytes given, every other byte undefined.
struct Row {
  unsigned char byte;
  char16_t character;
  char16_t lower;
  char16_t plain;
};
TextFold FoldOf(std::initializer_list<Row> rows, unsigned char firstLead = 0, unsigned char lastLead = 0) {
  CodePageBytes bytes;
  for (char16_t b = 0; b < 0x80; ++b) {
    const char16_t lower = b >= 'A' && b <= 'Z' ? static_cast<char16_t>(b + 0x20) : b;
    bytes[b] = CodePageByte{b, lower, lower, false};
  }
  for (const Row& row : rows) bytes[row.byte] = CodePageByte{row.character, row.lower, row.plain, false};
  for (unsigned b = firstLead; b != 0 && b <= lastLead; ++b) bytes[b] = CodePageByte{0, 0, 0, true};
  return TextFold(bytes);
}

TEST(ContactFilter, EveryWordMustBeInSomeFieldCaseAccentsAndPhoneDigitsIgnored) {
  const Person jose = Make({{Person::FirstName, "Jos\xE9"},
                            {Person::LastName, "\xD1" "u\xF1" "ez"},
                            {Person::WorkJobTitle, "Plumber"},
                            {Person::HomeStreet, "12 Maple Avenue\r\nBack door"},
                            {Person::HomePhone, "(555) 010-4477"},
                            {Person::HomeZip, "02139"},
                            {Person::Notes, "Fixed the boiler"}});
  struct Case {
    const char* filter;
    bool matches;
  } cases[] = {
      {"", true},                       // no filter shows every contact
      {"   ", true},
      {"jose", true},                   // accents and case ignored
      {"JOS\xC9", true},
      {"nunez", true},
      {"plumber maple", true},          // each word in a field of its own
      {"maple plumber", true},
      {"plumber oak", false},           // every word must be found
      {"avenue back", true},            // both lines of a street
      {"5550104477", true},             // the digits of a phone number
      {"010-4477", true},
      {"(555)010", true},
      {"+555.010", true},
      {"0104478", false},
      {"+15550104477", true},           // the country code's 1, as the caller lookup drops it
      {"1-555-010-4477", true},
      {"25550104477", false},           // another leading digit is part of the number
      {"155501044770", false},
      {"4477x", false},                 // a word with letters is text, not digits
      {"boiler", true},                 // the notes count too
      {"02139", true},                  // digits found as text in a field that is no phone
      {"555 jose", true},
      {"jo-se", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ContactMatches(jose, ParseFilterWords(c.filter, Fold1252()), Fold1252()), c.matches) << c.filter;
  }
}

TEST(ContactFilter, FoldsTheLatinLettersOfTheAnsiCodePage) {
  const auto FoldForFilter = [](const char* text) { return Fold1252().Folded(text); };
  EXPECT_EQ(FoldForFilter("\xC0\xC1\xC2\xC3\xC4\xC5\xE0\xE5"), "aaaaaaaa");
  EXPECT_EQ(FoldForFilter("\xC7\xE7\xC8\xEB\xCC\xEF\xD2\xF6\xD8\xF8\xD9\xFC\xDD\xFF\x9F"), "cceeiioooouuyyy");
  EXPECT_EQ(FoldForFilter("\x8A\x9A\x8E\x9E"), "sszz");
  EXPECT_EQ(FoldForFilter("\xC6\xD0\xDE\x8C\xDF"), "\xE6\xF0\xFE\x9C\xDF");
  EXPECT_EQ(FoldForFilter("ABC xyz 123 \xD7"), "abc xyz 123 \xD7");
}

// The code page in force decides, never 1252's letters: the same bytes are
// other letters on 1250 and 1251.
TEST(ContactFilter, FoldsTheLettersOfTheCodePageInForce) {
  const TextFold cyrillic = FoldOf({{0xC5, 0x415, 0x435, 0x435}, {0xCB, 0x41B, 0x43B, 0x43B}, {0xCD, 0x41D, 0x43D, 0x43D},
                                    {0xC0, 0x410, 0x430, 0x430}, {0xE5, 0x435, 0x435, 0x435}, {0xEB, 0x43B, 0x43B, 0x43B},
                                    {0xED, 0x43D, 0x43D, 0x43D}, {0xE0, 0x430, 0x430, 0x430}, {0xA8, 0x401, 0x451, 0x435},
                                    {0xB8, 0x451, 0x451, 0x435}});
  const TextFold centralEuropean = FoldOf({{0xC8, 0x10C, 0x10D, 'c'}, {0xE8, 0x10D, 0x10D, 'c'},
                                           {0xA3, 0x141, 0x142, 0x142}, {0xB3, 0x142, 0x142, 0x142}});
  struct Case {
    const TextFold& fold;
    const char* text;
    const char* folded;
  } cases[] = {
      {cyrillic, "\xC5\xCB\xC5\xCD\xC0 \xA8", "\xE5\xEB\xE5\xED\xE0 \xE5"},  // ЕЛЕНА Ё: елена е
      {centralEuropean, "\xC8\xE8\xA3\xB3", "ccll"},                            // Č č Ł ł
      {Fold1252(), "\xC8\xE8", "ee"},                                           // È è
  };
  for (const Case& c : cases) EXPECT_EQ(c.fold.Folded(c.text), c.folded) << c.text;

  const Person elena = Make({{Person::FirstName, "\xC5\xEB\xE5\xED\xE0"}});  // Елена
  EXPECT_FALSE(ContactMatches(elena, ParseFilterWords("a", cyrillic), cyrillic));
  EXPECT_TRUE(ContactMatches(elena, ParseFilterWords("\xC5\xCB\xC5\xCD\xC0", cyrillic), cyrillic));
  EXPECT_TRUE(ContactMatches(elena, ParseFilterWords("a", Fold1252()), Fold1252()));  // what 1252 wrongly found
}

// A double-byte code page: the trail byte of a character is no letter.
// Shift-JIS writes katakana "a" as 83 41, whose 41 is an ASCII "A".
TEST(ContactFilter, LeavesDoubleByteCharactersAsTheyAre) {
  const TextFold japanese = FoldOf({}, 0x81, 0x9F);
  EXPECT_EQ(japanese.Folded("\x83\x41" "A"), "\x83\x41" "a");
  EXPECT_FALSE(japanese.Contains("\x83\x41", "a"));
  EXPECT_FALSE(japanese.Contains("\x83\x41", japanese.Folded("\x83\x61")));
  EXPECT_TRUE(japanese.Contains("x\x83\x41" "A", "a"));
  EXPECT_TRUE(japanese.Contains("xa\x83\x41", japanese.Folded("A\x83\x41")));
  EXPECT_EQ(japanese.Cut("ab\x83\x41", 3), "ab");
}

TEST(ContactFilter, ALongTextCountsItsDistinctWordsUpToTheLimit) {
  std::string pasted;
  while (pasted.size() < 100000) pasted += "smith SMI 555 jo 5-5 smith ";
  const std::vector<FilterWord> words = ParseFilterWords(pasted, Fold1252());
  const std::vector<FilterWord> distinct = ParseFilterWords("smith 555 jo 5-5", Fold1252());
  ASSERT_EQ(words.size(), distinct.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    EXPECT_EQ(words[i].folded, distinct[i].folded);
    EXPECT_EQ(words[i].digits, distinct[i].digits);
  }
  const Person people[] = {Make({{Person::LastName, "Smith"}, {Person::FirstName, "Jo"}, {Person::HomePhone, "555-1"}}),
                           Make({{Person::LastName, "Smithers"}, {Person::FirstName, "Jo"}}),
                           Make({{Person::LastName, "Smith"}, {Person::Notes, "jo 555"}, {Person::WorkFax, "555"}})};
  for (const Person& person : people) {
    EXPECT_EQ(ContactMatches(person, words, Fold1252()), ContactMatches(person, distinct, Fold1252()));
  }
  // A word past the limit does not count, and neither does the part of one.
  const std::vector<FilterWord> cut =
      ParseFilterWords(std::string(kMaxFilterText - 3, ' ') + "abcdef zzz", Fold1252());
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].folded, "abc");
}


class ContactFilterFollowing : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"Ann", "Bob", "Anna", "Cy"}) document.contacts().push_back(Make({{Person::FirstName, name}}));
    document.AddObserver(&filter);
  }
  std::vector<std::uint32_t> Shown() const {
    std::vector<std::uint32_t> shown;
    for (std::uint32_t n = 1; n <= document.contacts().size(); ++n) {
      if (filter.Shows(n)) shown.push_back(n);
    }
    return shown;
  }
  NoFiles files;
  NoHost host;
  AddressDoc document{files, host};
  ContactFilter filter{document, Fold1252()};
};

TEST_F(ContactFilterFollowing, ShowsMatchesAndKeepsNewAndChangedContactsUntilTheTextChanges) {
  using Numbers = std::vector<std::uint32_t>;
  EXPECT_FALSE(filter.active());
  EXPECT_EQ(Shown(), (Numbers{1, 2, 3, 4}));
  EXPECT_TRUE(filter.SetText("an"));
  EXPECT_EQ(Shown(), (Numbers{1, 3}));
  EXPECT_EQ(filter.ShownCount(), 2u);
  EXPECT_FALSE(filter.SetText("an "));  // the same words: nothing to do

  document.AddContact(Make({{Person::FirstName, "Zed"}}));
  document.ReplaceContact(1, Make({{Person::FirstName, "Eve"}}));
  EXPECT_EQ(Shown(), (Numbers{1, 3, 5}));  // neither matches, both stay
  document.RemoveContact(2);                // later numbers move up
  EXPECT_EQ(Shown(), (Numbers{1, 2, 4}));
  EXPECT_EQ(filter.ShownCount(), 3u);
  EXPECT_EQ(filter.TotalCount(), 4u);

  EXPECT_TRUE(filter.SetText("ann"));  // a new text filters everything again
  EXPECT_EQ(Shown(), (Numbers{2}));
  EXPECT_TRUE(filter.SetText("a"));
  EXPECT_EQ(Shown(), (Numbers{2}));
  document.NoteAllContactsReplaced(false);  // an import or another file: filtered anew
  EXPECT_EQ(Shown(), (Numbers{2}));
  EXPECT_TRUE(filter.SetText(""));
  EXPECT_EQ(Shown(), (Numbers{1, 2, 3, 4}));
}

TEST_F(ContactFilterFollowing, TypingOnGivesWhatFilteringFromScratchGives) {
  document.contacts().push_back(Make({{Person::HomePhone, "555-1234"}, {Person::Notes, "-"}}));
  document.contacts().push_back(Make({{Person::Notes, "5a"}}));
  document.contacts().push_back(Make({{Person::WorkPhone, "(555) 123-4567"}}));
  const char* const kTyped[] = {"a",   "an",   "ann",    "ann b",      "-",           "-5",          "5",
                                "5a",  "55",   "555-",   "555-12",     "1555123456",  "15551234567", "155512345678"};
  for (const char* text : kTyped) {
    filter.SetText(text);
    ContactFilter fresh(document, Fold1252());
    fresh.SetText(text);
    for (std::uint32_t n = 1; n <= document.contacts().size(); ++n) {
      EXPECT_EQ(filter.Shows(n), fresh.Shows(n)) << text << " contact " << n;
    }
  }
}

TEST(ContactFilterStatus, SaysHowManyOfHowMany) { EXPECT_EQ(FilterStatusText(3, 120), "3 of 120 contacts"); }

}  // namespace
