/*
 * Checks the way from a contact to the lines of the search list and back to a number to dial.
 * BuildNameVariants makes up to five texts of fixed width from the name fields, and
 * AppendSearchEntries puts each number's kind and text behind every variant built.
 * BuildSearchEntries does so for a whole array of contacts, keeping each one's index. In the other
 * direction NumberFromEditText takes the number out of such a line, and BuildDialCommandText makes
 * the command from a number. Widths are counted in bytes throughout, so several cases sit exactly
 * on a limit or one past it.
 */
#include "addressbook/shell/search_entries.h"

#include <gtest/gtest.h>

#include "common/utf8.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace zentalo::addressbook;

// Holds bare pointers, so a std::string whose c_str() is put here must live until Contact has read
// it.
struct Names {
  const char* first = "";
  const char* middle = "";
  const char* last = "";
  const char* nick = "";
  const char* company = "";
};

Person Contact(const Names& names) {
  Person person;
  person.Set(Person::FirstName, names.first);
  person.Set(Person::MiddleName, names.middle);
  person.Set(Person::LastName, names.last);
  person.Set(Person::Nickname, names.nick);
  person.Set(Person::WorkCompany, names.company);
  return person;
}

// The text must not be longer than the width: the difference is unsigned and would wrap to a huge
// count of blanks.
std::string Pad(const std::string& text, std::size_t width = kNameVariantWidth) {
  return text + std::string(width - text.size(), ' ');
}

// What a reader sees: each built variant (45 characters) with the blanks
// at its end cut off, "-" for one that is not built.
std::vector<std::string> Shown(const NameVariants& variants) {
  std::vector<std::string> shown;
  for (const std::optional<std::string>& v : variants) {
    if (!v) {
      shown.push_back("-");
      continue;
    }
    EXPECT_EQ(v->size(), kNameVariantWidth) << *v;
    // For a variant of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, which
    // leaves an empty text.
    shown.push_back(v->substr(0, v->find_last_not_of(' ') + 1));
  }
  return shown;
}

TEST(FillTo, AppendsBlanksThenCuts) {
  EXPECT_EQ(FillTo("ab", 5), "ab   ");
  EXPECT_EQ(FillTo("abcde", 5), "abcde");
  EXPECT_EQ(FillTo("abcdefg", 5), "abcde");
  EXPECT_EQ(FillTo("", 3), "   ");
  // Three two-byte letters are 6 bytes: two of them fit into 5, and a blank fills the byte left
  // over.
  EXPECT_EQ(FillTo("\xD0\x94\xD0\x94\xD0\x94", 5), "\xD0\x94\xD0\x94 ");  // never half a character
}

TEST(BuildNameVariants, EachVariantOnlyWhenItsFieldsAreThere) {
  // One over the company's width of 20: it is cut to 19 and a full stop takes the last place,
  // while a name of exactly 20 stays whole.
  const std::string company21 = "Twenty One Characters";  // 21 characters
  ASSERT_EQ(company21.size(), 21u);
  const struct {
    Names names;
    std::vector<std::string> expected;  // variants 1 to 5
  } cases[] = {
      {{"John", "Q", "Smith", "Jo", "Acme"},
       {"John Q Smith", "Smith, John Q", "Jo Smith", "Smith, Jo", Pad("Acme", 20) + " {C} Smith,John Q"}},
      // Only a last name: variant 1 alone.
      {{"", "", "Smith", "", ""}, {"Smith", "-", "-", "-", "-"}},
      // Only a nickname and a last name: 3 and 4, no variant 1.
      {{"", "", "Smith", "Jo", ""}, {"-", "-", "Jo Smith", "Smith, Jo", "-"}},
      {{"", "", "", "Jo", ""}, {"-", "-", "Jo", "-", "-"}},
      {{"John", "", "", "", ""}, {"John", "-", "-", "-", "-"}},
      {{"", "Q", "Smith", "", ""}, {"Q Smith", "Smith, Q", "-", "-", "-"}},
      {{"John", "", "Smith", "Jo", ""}, {"John Smith", "Smith, John", "Jo Smith", "Smith, Jo", "-"}},
      // The company equal to the last name gives no variant 5; case counts.
      {{"John", "", "Smith", "", "Smith"}, {"John Smith", "Smith, John", "-", "-", "-"}},
      {{"John", "", "Smith", "", "SMITH"}, {"John Smith", "Smith, John", "-", "-", Pad("SMITH", 20) + " {C} Smith,John"}},
      // A company alone: filled to 20, then to 45, no " {C} " part.
      {{"", "", "", "", "Acme"}, {"-", "-", "-", "-", "Acme"}},
      {{"", "", "", "", "Twenty Characters Co"}, {"-", "-", "-", "-", "Twenty Characters Co"}},
      {{"", "", "", "", company21.c_str()}, {"-", "-", "-", "-", "Twenty One Characte."}},
      // Variant 5 without a last name, first name, middle name or nickname.
      {{"John", "Q", "", "", "Acme"}, {"John Q", "-", "-", "-", Pad("Acme", 20) + " {C} $NA,John Q"}},
      {{"", "Q", "", "", "Acme"}, {"Q", "-", "-", "-", Pad("Acme", 20) + " {C} $NA, Q"}},
      {{"", "", "", "Jo", "Acme"}, {"-", "-", "Jo", "-", Pad("Acme", 20) + " {C} $NA, Jo"}},
      {{"", "", "Smith", "", "Acme"}, {"Smith", "-", "-", "-", Pad("Acme", 20) + " {C} Smith, $NA"}},
      {{"", "", "", "", ""}, {"-", "-", "-", "-", "-"}},
  };
  for (const auto& c : cases) {
    // Shown cuts blanks at the end only. Those that fill the company to 20 before the {C} part
    // stay, which is why the expected texts need Pad.
    EXPECT_EQ(Shown(BuildNameVariants(Contact(c.names))), c.expected)
        << c.names.first << "|" << c.names.middle << "|" << c.names.last << "|" << c.names.nick << "|"
        << c.names.company;
  }
}

TEST(BuildNameVariants, LongVariantsAreCutTo45AndVariantFiveEndsWithAFullStop) {
  const std::string first(30, 'f');
  const std::string last(30, 'l');
  const NameVariants v = BuildNameVariants(Contact({first.c_str(), "", last.c_str(), "", "Acme"}));
  ASSERT_TRUE(v[0] && v[1] && v[4]);
  EXPECT_EQ(*v[0], (first + " " + last).substr(0, 45));
  EXPECT_EQ(*v[1], (last + ", " + first).substr(0, 45));
  // 20 + 5 + 30 + 1 + 30 makes 86 characters: the first 44 stay and the full stop is the 45th.
  // Variants 1 and 2 are cut at 45 with no such mark.
  EXPECT_EQ(*v[4], (Pad("Acme", 20) + " {C} " + last + "," + first).substr(0, 44) + ".");
  // Exactly 45 is kept whole, without a full stop.
  const std::string exact(45 - 20 - 5 - 1 - 4, 'l');
  const NameVariants w = BuildNameVariants(Contact({"John", "", exact.c_str(), "", "Acme"}));
  ASSERT_TRUE(w[4]);
  EXPECT_EQ(*w[4], Pad("Acme", 20) + " {C} " + exact + ",John");
}

// The widths are bytes: a name outside ASCII is cut before a character,
// never between the bytes of one, and blanks fill the rest.
TEST(BuildNameVariants, NamesOutsideAsciiAreCutBeforeACharacter) {
  const auto times = [](const std::string& character, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += character;
    return text;
  };
  const std::string de = "\xD0\x94";              // two bytes
  const std::string east = "\xE6\x9D\xB1";         // three
  const std::string smile = "\xF0\x9F\x98\x80";   // four
  // In the rows for variant 5 one byte is kept for the full stop. With the long last name, 25
  // bytes stand before it and six three-byte letters reach 43; a seventh would reach 46, past the
  // 44 allowed, so the stop is byte 44 and one blank follows. The long company keeps 18 of 19
  // bytes, then the stop, then a blank up to 20.
  const struct {
    std::string first, last, company;
    std::size_t variant;
    std::string expected;
  } cases[] = {
      {times(de, 23), "", "", 0, Pad(times(de, 22))},  // the 23rd would end at byte 46
      {"A" + times(de, 22), "", "", 0, "A" + times(de, 22)},  // exactly 45 bytes
      {times(east, 16), "", "", 0, times(east, 15)},
      {"ab" + times(smile, 11), "", "", 0, Pad("ab" + times(smile, 10))},
      // Variant 5: the full stop follows the last whole character.
      {"Jo", times(east, 7), "Acme", 4, Pad(Pad("Acme", 20) + " {C} " + times(east, 6) + ".")},
      {"Jo", "Lee", times(east, 7), 4, Pad(Pad(times(east, 6) + ".", 20) + " {C} Lee,Jo")},
  };
  for (const auto& c : cases) {
    const NameVariants v =
        BuildNameVariants(Contact({c.first.c_str(), "", c.last.c_str(), "", c.company.c_str()}));
    ASSERT_TRUE(v[c.variant]) << c.expected;
    EXPECT_EQ(*v[c.variant], c.expected);
    // Looks at every variant built, not only the one compared, since the same long field is cut at
    // other places in the others.
    for (const std::optional<std::string>& built : v) {
      if (built) {
        EXPECT_TRUE(zentalo::IsValidUtf8(*built)) << *built;
      }
    }
  }
}

TEST(AppendSearchEntries, TheExampleContactsFiveEntries) {
  Person john = Contact({"John", "Q", "Smith", "Jo", "Acme"});
  john.Set(Person::HomeMobile, "555-0100");
  std::vector<SearchEntry> entries;
  AppendSearchEntries(john, 7, entries);
  // The number follows the full 45 characters, so it starts at the same column in each entry
  // whichever variant stands before it.
  const std::string tail = " [HM]: 555-0100";
  EXPECT_EQ(entries, (std::vector<SearchEntry>{
                         {Pad("John Q Smith") + tail, 7},
                         {Pad("Smith, John Q") + tail, 7},
                         {Pad("Jo Smith") + tail, 7},
                         {Pad("Smith, Jo") + tail, 7},
                         {Pad(Pad("Acme", 20) + " {C} Smith,John Q") + tail, 7},
                     }));
}

TEST(AppendSearchEntries, NumberKindsInTheirOrderEachUnderEveryVariant) {
  // With no nickname or company only variants 1 and 2 are built, so six kinds of number give
  // twelve entries. Each number begins with the place its kind takes in the output, 1 to 6, and
  // the first one shows that blanks, brackets and plus signs are kept as typed.
  Person ann = Contact({"Ann", "", "Lee", "", ""});
  // Set in another order than the entries come out.
  ann.Set(Person::WorkMobile, "6");
  ann.Set(Person::HomePhone, "2");
  ann.Set(Person::WorkFax, "5");
  ann.Set(Person::HomeMobile, "1 (2) +3");
  ann.Set(Person::WorkPhone, "4");
  ann.Set(Person::HomeFax, "3");
  std::vector<SearchEntry> entries;
  AppendSearchEntries(ann, 0, entries);
  std::vector<std::string> texts;
  for (const SearchEntry& e : entries) texts.push_back(e.text);
  const std::string v1 = Pad("Ann Lee");
  const std::string v2 = Pad("Lee, Ann");
  EXPECT_EQ(texts, (std::vector<std::string>{
                       v1 + " [HM]: 1 (2) +3", v2 + " [HM]: 1 (2) +3", v1 + " [HP]: 2", v2 + " [HP]: 2",
                       v1 + " [HF]: 3", v2 + " [HF]: 3", v1 + " [WP]: 4", v2 + " [WP]: 4",
                       v1 + " [WF]: 5", v2 + " [WF]: 5", v1 + " [WM]: 6", v2 + " [WM]: 6"}));
}

TEST(BuildSearchEntries, ContactsInArrayOrderWithTheirIndexAndNoneWithoutNumberOrName) {
  Person noNumber = Contact({"No", "", "Number", "", ""});
  Person noName;
  noName.Set(Person::HomePhone, "111");
  noName.Set(Person::Email, "x@example.com");
  Person bo = Contact({"", "", "Bo", "", ""});
  bo.Set(Person::HomePhone, "222");
  Person cy = Contact({"", "", "", "", "Cy Ltd"});
  cy.Set(Person::WorkFax, "333");
  // Bo has index 2 and Cy 3, not 0 and 1: a contact that gives no entry still takes up its place,
  // so the index leads back into the array. An e-mail address does not stand in for a name.
  const std::vector<SearchEntry> entries = BuildSearchEntries({noNumber, noName, bo, cy});
  EXPECT_EQ(entries, (std::vector<SearchEntry>{{Pad("Bo") + " [HP]: 222", 2}, {Pad("Cy Ltd") + " [WF]: 333", 3}}));
}

TEST(NumberFromEditText, TheTextThreeCharactersAfterTheFirstMarker) {
  const std::string entry = Pad("John Smith") + " [HM]: 555-0100";
  // 245 letters and the 9 characters behind them make 254, the longest text still read; one digit
  // more gives no number at all.
  const std::string longest = std::string(254 - 9, 'n') + " [HM]: 12";
  // The number starts three past the marker's own position: in "x]:_7" the marker is at 1, so it
  // is read from 4. In "x]:" that lies beyond the end and gives an empty number, which is not the
  // same as none.
  const struct {
    std::string text;
    std::optional<std::string> number;
  } cases[] = {
      {entry, "555-0100"},
      {"Smith", std::nullopt},          // a typed prefix: no marker
      {"", std::nullopt},
      {"]: 555", std::nullopt},         // marker at the very start
      {"x]: 555", "555"},
      {"x]:", ""},                      // marker at the end
      {"x]: ", ""},
      {"x]:_7", "7"},                   // whatever stands after "]:" is skipped
      {"a]: 1 ]: 2", "1 ]: 2"},         // the first marker counts
      {longest, "12"},
      {longest + "3", std::nullopt},    // longer than the read buffer: never cut
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberFromEditText(c.text), c.number) << c.text.substr(0, 40) << " (" << c.text.size() << ")";
  }
}

TEST(BuildDialCommandText, RefusedRatherThanCut) {
  // The word DIAL and its blank take 5 characters, so 506 digits make 511, the longest command
  // built; a 512th gives nothing.
  const std::string fits(511 - 5, '1');
  EXPECT_EQ(BuildDialCommandText("555-0100"), std::optional<std::string>("DIAL 555-0100"));
  EXPECT_EQ(BuildDialCommandText(""), std::optional<std::string>("DIAL "));
  EXPECT_EQ(BuildDialCommandText(fits), std::optional<std::string>("DIAL " + fits));
  EXPECT_EQ(BuildDialCommandText(fits + "2"), std::nullopt);
  // A zero byte within the number is refused. The literal is split so that the last 5 is not read
  // as part of the octal escape, and the length 4 is given because the text would otherwise end at
  // the zero.
  EXPECT_EQ(BuildDialCommandText(std::string("55\0" "5", 4)), std::nullopt);
}

}  // namespace
