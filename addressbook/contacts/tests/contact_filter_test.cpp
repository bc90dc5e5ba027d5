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

const TextFold& Fold() {
  static const TextFold fold;
  return fold;
}

TEST(ContactFilter, EveryWordMustBeInSomeFieldCaseAccentsAndPhoneDigitsIgnored) {
  const Person jose = Make({{Person::FirstName, u8"Jos\u00E9"},
                            {Person::LastName, u8"\u00D1u\u00F1ez"},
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
      {u8"JOS\u00C9", true},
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
    EXPECT_EQ(ContactMatches(jose, ParseFilterWords(c.filter, Fold()), Fold()), c.matches) << c.filter;
  }
}

TEST(ContactFilter, NumbersAreMatchedAsTheCallerLookupReadsThem) {
  const Person fay = Make({{Person::LastName, "Flowers"},
                           {Person::WorkPhone, "1-800-FLOWERS"},
                           {Person::HomeMobile, "+44 20 7946 0958"}});
  struct Case {
    const char* filter;
    bool matches;
  } cases[] = {
      {"3569377", true},          // letters are their keypad digits
      {"1-800-356", true},
      {"800-356", true},
      {"+44207946", true},        // a country, as typed or from the home line
      {"011442079", true},
      {"0044-2079", true},
      {"+1207946", false},        // another country's number is not this one
      {"+33-20-7946", false},
      {"79460959", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ContactMatches(fay, ParseFilterWords(c.filter, Fold()), Fold()), c.matches) << c.filter;
  }
}

TEST(ContactFilter, FoldsCaseAndAccentsOfEveryScript) {
  struct Case {
    const char* text;
    const char* folded;
  } cases[] = {
      {u8"\u0141ukasz Nowak", "lukasz nowak"},                                  // Łukasz Nowak
      {u8"Nguy\u1EC5n V\u0103n An", "nguyen van an"},                            // Nguyễn Văn An
      {u8"\u6771\u4EAC \u592A\u90CE", u8"\u6771\u4EAC \u592A\u90CE"},            // 東京 太郎 as it is
      {u8"\u0414\u043C\u0438\u0442\u0440\u0438\u0439 \u0418\u0432\u0430\u043D\u043E\u0432",
       u8"\u0434\u043C\u0438\u0442\u0440\u0438\u0438 \u0438\u0432\u0430\u043D\u043E\u0432"},  // Дмитрий Иванов: дмитрии иванов
      {u8"Jos\u00C9", "jose"},                                                   // JosÉ
      {u8"Jose\u0301", "jose"},                                                  // written decomposed
      {u8"\u00D8\u00F8\u0110\u0111\u0141\u0142\u0126\u0127\u0166\u0167", "ooddllhhtt"},  // ØøĐđŁłĦħŦŧ
      {u8"\u039F\u03B4\u03C5\u03C3\u03C3\u03AD\u03B1\u03C2",
       u8"\u03BF\u03B4\u03C5\u03C3\u03C3\u03B5\u03B1\u03C3"},                 // Οδυσσέας: οδυσσεασ, final sigma as sigma
      {u8"\uFF2A\uFF4F\uFF48\uFF4E \uFF11\uFF12", "john 12"},                   // Ｊｏｈｎ １２: full width as ASCII
      {u8"\u30AC\uAC00", u8"\u30AC\uAC00"},                                      // ガ가: kana and Hangul as they are
      {u8"ABC xyz 123 \u00D7 \U0001F600", u8"abc xyz 123 \u00D7 \U0001F600"},  // × and an emoji as they are
  };
  for (const Case& c : cases) EXPECT_EQ(Fold().Folded(c.text), c.folded) << c.text;
}

TEST(ContactFilter, FindsNamesOfEveryScriptTypedWithoutCaseOrAccents) {
  const char* const lukasz = u8"\u0141ukasz Nowak";
  const char* const nguyen = u8"Nguy\u1EC5n V\u0103n An";
  const char* const tokyo = u8"\u6771\u4EAC \u592A\u90CE";
  const char* const dmitry = u8"\u0414\u043C\u0438\u0442\u0440\u0438\u0439 \u0418\u0432\u0430\u043D\u043E\u0432";
  const char* const jose = u8"Jos\u00E9";
  struct Case {
    const char* name;
    const char* typed;
    bool matches;
  } cases[] = {
      {lukasz, u8"\u0142ukasz", true},  // łukasz
      {lukasz, "lukasz nowak", true},
      {lukasz, u8"\u0141UKASZ", true},
      {nguyen, "nguyen", true},
      {nguyen, u8"NGUY\u1EC4N v\u0103n", true},  // NGUYỄN văn
      {nguyen, u8"nguy\u00EAn", true},             // nguyên
      {tokyo, u8"\u4EAC", true},                    // 京
      {tokyo, u8"\u592A\u90CE \u6771", true},
      {tokyo, u8"\u897F", false},                   // 西
      {dmitry, u8"\u0434\u043C\u0438\u0442\u0440\u0438\u0439", true},  // дмитрий
      {dmitry, u8"\u0414\u041C\u0418\u0422\u0420\u0418\u0419", true},  // ДМИТРИЙ
      {dmitry, u8"\u0438\u0432\u0430\u043D", true},                      // иван
      {dmitry, "dmitrij", false},
      {dmitry, "a", false},
      {jose, "jose", true},
      {jose, u8"JOS\u00C9", true},
      {jose, u8"jos\u00E8", true},  // josè
      {jose, u8"Jose\u0301", true},  // typed decomposed
      {jose, "josef", false},
      // Greek final sigma is sigma; full-width letters are ASCII.
      {u8"\u039F\u03B4\u03C5\u03C3\u03C3\u03AD\u03B1\u03C2", u8"\u039F\u0394\u03A5\u03A3\u03A3\u0395\u0391\u03A3", true},
      {u8"\uFF2A\uFF4F\uFF48\uFF4E", "john", true},
      {"John Smith", u8"\uFF53\uFF4D\uFF49\uFF54\uFF48", true},
      // A word longer than eight bytes with an accent in its middle.
      {u8"Fran\u00E7oise-Marie", "francoise-mar", true},
      {u8"Fran\u00E7oise-Marie", "francoise-ma", true},
      {u8"Fran\u00E7oise-Marie", "francoise-mat", false},
  };
  for (const Case& c : cases) {
    const Person person = Make({{Person::FirstName, c.name}});
    EXPECT_EQ(ContactMatches(person, ParseFilterWords(c.typed, Fold()), Fold()), c.matches) << c.name << " / " << c.typed;
  }
}

// The fast path agrees with the plain fold of the whole text on random
// names with accents in any place and words of any length taken from them.
TEST(ContactFilter, ContainsAgreesWithThePlainFoldOnRandomNames) {
  std::uint32_t seed = 11;
  const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFu; };
  const char* const plain[] = {"a", "b", "e", "r", "-", " "};
  const char* const accented[] = {u8"\u00E7", u8"\u00E9", u8"\u00C9", u8"\u0142", u8"\u0434"};
  for (int n = 0; n < 20000; ++n) {
    // Mostly ASCII, as most names are, with an accent here and there.
    std::string name;
    const std::size_t length = 1 + next() % 24;
    for (std::size_t i = 0; i < length; ++i) name += next() % 10 == 0 ? accented[next() % 5] : plain[next() % 6];
    const std::string folded = Fold().Folded(name);
    // A word: a folded piece of the name (or of another), at least a byte.
    std::string word = folded.substr(next() % (1 + folded.size() / 3));
    word = Fold().Cut(word, 1 + next() % 16);
    if (next() % 4 == 0) word += "r";
    if (word.empty() || (static_cast<unsigned char>(word[0]) & 0xC0) == 0x80) continue;
    EXPECT_EQ(Fold().Contains(name, word), folded.find(word) != std::string::npos) << name << " / " << word;
  }
}

// The bytes after a character's first never begin a match, and a byte that
// is no part of well-formed UTF-8 matches only itself.
TEST(ContactFilter, MatchesBeginAtCharactersAndIllFormedBytesMatchOnlyThemselves) {
  struct Case {
    const char* text;
    const char* typed;
    bool matches;
  } cases[] = {
      {u8"\u6771", "\x9D\xB1", false},      // the last two bytes of 東 (E6 9D B1)
      {u8"\u0434", "\xB4", false},           // the last byte of д
      {u8"\u00C4", "\x84", false},           // the last byte of Ä
      {u8"x\u00E9", "\xC3", false},          // the first byte of é
      {"Jos\xE9", "\xE9", true},              // é written in 1252: itself
      {"Jos\xE9", "jose", false},
      {"Jos\xE9", u8"jos\u00E9", false},
      {"ab\xFF" "cd\xC3", "b\xFF" "c", true},
      {"ab\xFF" "cd\xC3", "d\xC3", true},     // a lead byte cut off at the end
      {"\xC3(\xE2\x82", "\xC3(", true},
      {"\xC3(\xE2\x82", "(\xE2", true},
      {"\xF4\x90\x80\x80", "\x90\x80", true},  // past U+10FFFF: four bytes of their own
      {"\xED\xA0\x80", "\xA0", true},             // a surrogate: likewise
      {"\x80\x80\xBF", "\x80\xBF", true},
  };
  for (const Case& c : cases) {
    const std::string folded = Fold().Folded(c.typed);
    EXPECT_EQ(Fold().Contains(c.text, folded), c.matches) << c.text << " / " << c.typed;
  }
  // A character is never cut in half, at the end of a text too long.
  EXPECT_EQ(Fold().Cut(u8"ab\u0434", 3), "ab");
  EXPECT_EQ(Fold().Cut(u8"ab\u6771", 4), "ab");
  EXPECT_EQ(Fold().Cut("ab\xFF\xFF", 3), "ab\xFF");
}

TEST(ContactFilter, ALongTextCountsItsDistinctWordsUpToTheLimit) {
  std::string pasted;
  while (pasted.size() < 100000) pasted += "smith SMI 555 jo 5-5 smith ";
  const std::vector<FilterWord> words = ParseFilterWords(pasted, Fold());
  const std::vector<FilterWord> distinct = ParseFilterWords("smith 555 jo 5-5", Fold());
  ASSERT_EQ(words.size(), distinct.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    EXPECT_EQ(words[i].folded, distinct[i].folded);
    EXPECT_EQ(words[i].digits, distinct[i].digits);
  }
  const Person people[] = {Make({{Person::LastName, "Smith"}, {Person::FirstName, "Jo"}, {Person::HomePhone, "555-1"}}),
                           Make({{Person::LastName, "Smithers"}, {Person::FirstName, "Jo"}}),
                           Make({{Person::LastName, "Smith"}, {Person::Notes, "jo 555"}, {Person::WorkFax, "555"}})};
  for (const Person& person : people) {
    EXPECT_EQ(ContactMatches(person, words, Fold()), ContactMatches(person, distinct, Fold()));
  }
  // A word past the limit does not count, and neither does the part of one.
  const std::vector<FilterWord> cut =
      ParseFilterWords(std::string(kMaxFilterText - 3, ' ') + "abcdef zzz", Fold());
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
  ContactFilter filter{document, Fold()};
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
    ContactFilter fresh(document, Fold());
    fresh.SetText(text);
    for (std::uint32_t n = 1; n <= document.contacts().size(); ++n) {
      EXPECT_EQ(filter.Shows(n), fresh.Shows(n)) << text << " contact " << n;
    }
  }
}

TEST(ContactFilterStatus, SaysHowManyOfHowMany) { EXPECT_EQ(FilterStatusText(3, 120), "3 of 120 contacts"); }

}  // namespace
