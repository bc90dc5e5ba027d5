/*
 * Tests SearchEntryList by comparing it with slower or simpler ways to the same result: FindPrefix
 * with the linear Scan, and Build with BuildSearchEntries. SortedList feeds the search tests,
 * sorting the texts by a collation's primary key before Assign. The build tests fill a list from
 * Person records, then give it an order with SetOrder, because built entries count as unused until
 * an order names them. The last test edits such a list in place, so its checks rely on built
 * indexes staying put while positions in the order shift.
 */
#include "addressbook/shell/search_entry_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace zentalo::addressbook;

// A collation of its own kind: case ignored, hyphens and apostrophes left
// out of the primary key (so that "o'b" sorts among "ob"), as a list box's
// locale does.
class FoldingCollation : public EntryCollation {
 public:
  // "O'Brien, Ann" becomes "obrien, ann", so it sorts between "oboe, al" and "obrien, bo". The
  // cast keeps tolower defined for bytes above 127, which are negative where char is signed.
  std::string PrimaryKey(std::string_view text) const override {
    std::string key;
    for (const char c : text) {
      if (c != '-' && c != '\'') key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return key;
  }
  // Hyphens and apostrophes count here although the key drops them, so "obr" does not begin
  // "O'Brien" even though both sort together. A search that trusted the keys alone would stop at
  // the wrong entry.
  bool BeginsWith(std::string_view text, std::string_view prefix) const override {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
        return false;
      }
    }
    return true;
  }
};

// Entries given out of order, each with its position as contact index.
SearchEntryList SortedList(const std::vector<std::string>& texts, const EntryCollation& collation) {
  std::vector<SearchEntry> entries;
  for (std::size_t i = 0; i < texts.size(); ++i) entries.push_back({texts[i], static_cast<std::uint32_t>(i)});
  std::vector<std::uint32_t> order(entries.size());
  std::iota(order.begin(), order.end(), 0u);
  // The sort is stable, so texts with equal keys, such as "Smith" and "smith", keep the order they
  // were given in and the entry numbers stay predictable.
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return collation.PrimaryKey(texts[a]) < collation.PrimaryKey(texts[b]);
  });
  SearchEntryList list;
  list.Assign(entries, order);
  return list;
}

// The first entry after `start` that begins with `prefix`, going round:
// the list box's prefix search, one entry after the other.
int Scan(const SearchEntryList& list, const std::string& prefix, int start, const EntryCollation& collation) {
  // Every text begins with the empty string, so without this line an empty prefix would match the
  // first entry tried.
  if (prefix.empty()) return -1;
  for (int i = 0; i < list.Count(); ++i) {
    // A start of -1 tries entry 0 first. With 13 entries and start 12, (12 + 1 + 0) % 13 is 0, so
    // the search wraps, and the start entry itself is tried last. An empty list never gets here,
    // so there is no division by zero.
    const int entry = (start + 1 + i) % list.Count();
    const std::string_view text = list.Text(entry);
    // An entry also matches when the prefix follows an opening "[" or "[-", so "smi" finds
    // "[Smith" and "[-smith".
    if (collation.BeginsWith(text, prefix) || collation.BeginsWith(text, "[" + prefix) ||
        collation.BeginsWith(text, "[-" + prefix)) {
      return entry;
    }
  }
  return -1;
}

// "Cy" is given first, so its contact index is 0, yet it sorts to entry 2: position and contact
// index must travel separately.
TEST(SearchEntryList, KeepsTheTextsInTheGivenOrderWithTheirContacts) {
  const FoldingCollation collation;
  const SearchEntryList list = SortedList({"Cy", "ann", "Bo"}, collation);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Text(0), "ann");
  EXPECT_EQ(list.ContactIndex(0), 1u);
  EXPECT_EQ(list.Text(2), "Cy");
  EXPECT_EQ(list.ContactIndex(2), 0u);
  // Positions outside the list on either side give an empty text and contact index 0 instead of
  // failing. As 0 is also a real contact's index, it does not by itself tell a miss.
  EXPECT_EQ(list.Text(3), "");
  EXPECT_EQ(list.Text(-1), "");
  EXPECT_EQ(list.ContactIndex(7), 0u);
}

// The sorted list runs "[Smith", "[-smith", "Ob-ama", "Obama", "Oboe, Al", "O'Brien, Ann",
// "OBrien, Bo", "obrien, cy", "Smith", "smith", "Smithers", "Zo", "zoe", as entries 0 to 12.
TEST(SearchEntryList, FindsWhatTheOneByOneSearchFinds) {
  const FoldingCollation collation;
  const SearchEntryList list = SortedList({"O'Brien, Ann", "Oboe, Al", "OBrien, Bo", "obrien, cy", "Smith", "smith",
                                           "Smithers", "[Smith", "[-smith", "Zo", "zoe", "Ob-ama", "Obama"},
                                          collation);
  struct Case {
    const char* prefix;
    int start;
  };
  // The starts pick out the awkward paths: "smith" after 3 gives 8, after 9 gives 10 ("Smithers"),
  // and after 12 wraps to 0 ("[Smith"). "obama" after 0 must pass over "Ob-ama", which has the
  // same key, and give 3.
  const Case cases[] = {{"o", -1},    {"ob", -1},     {"obr", -1}, {"o'b", -1}, {"obrien, b", -1}, {"SMI", -1},
                        {"smith", 3}, {"smithe", -1}, {"smith", 9}, {"z", -1},  {"zoe", 11},      {"x", -1},
                        {"", -1},     {"ob-", -1},    {"obama", 0}, {"[", -1},  {"[-", -1},       {"smith", 12}};
  for (const Case& c : cases) {
    EXPECT_EQ(list.FindPrefix(c.prefix, c.start, collation), Scan(list, c.prefix, c.start, collation))
        << "\"" << c.prefix << "\" after " << c.start;
  }
  EXPECT_EQ(SearchEntryList().FindPrefix("a", -1, collation), -1);
}

}  // namespace

namespace {

// The contacts differ in what they hold: one has several names and two numbers, one no number, one
// a single number. The expected entries come from BuildSearchEntries, so no count is written out
// here.
TEST(SearchEntryList, BuildsTheEntriesOfEveryContactAsTheyAreBuiltOneByOne) {
  std::vector<Person> contacts(3);
  contacts[0].Set(Person::FirstName, "John");
  contacts[0].Set(Person::LastName, "Smith");
  contacts[0].Set(Person::Nickname, "Jo");
  contacts[0].Set(Person::WorkCompany, "Acme");
  contacts[0].Set(Person::HomeMobile, "555-0100");
  contacts[0].Set(Person::WorkFax, "555-0199");
  contacts[1].Set(Person::LastName, "Nonumber");
  contacts[2].Set(Person::LastName, "Lee");
  contacts[2].Set(Person::HomePhone, "1");
  SearchEntryList list;
  list.Build(contacts);
  const std::vector<SearchEntry> expected = BuildSearchEntries(contacts);
  ASSERT_EQ(list.BuiltCount(), expected.size());
  std::vector<std::uint32_t> reversed(expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(list.BuiltText(i), expected[i].text);
    // Position i names built entry n - 1 - i; with three entries the order would be 2, 1, 0.
    reversed[i] = static_cast<std::uint32_t>(expected.size() - 1 - i);
  }
  list.SetOrder(reversed);
  ASSERT_EQ(list.Count(), static_cast<int>(expected.size()));
  EXPECT_EQ(list.Text(0), expected.back().text);
  // Entries are built contact by contact, so reversed they start with contact 2 and end with
  // contact 0.
  EXPECT_EQ(list.ContactIndex(0), 2u);
  EXPECT_EQ(list.ContactIndex(list.Count() - 1), 0u);
}

}  // namespace

namespace {

// Empty strings are passed on to Set too, so a contact can be made with a number and no name.
zentalo::addressbook::Person Named(const std::string& first, const std::string& last, const std::string& phone) {
  zentalo::addressbook::Person person;
  person.Set(zentalo::addressbook::Person::FirstName, first);
  person.Set(zentalo::addressbook::Person::LastName, last);
  person.Set(zentalo::addressbook::Person::HomePhone, phone);
  return person;
}

// One contact taken out and one built anew: the others keep their place,
// later contacts their new index, the new entries their own texts.
// A build writes over the previous entries' memory: whatever was built
// before, it holds what a fresh list would.
TEST(SearchEntryList, ABuildOverEarlierOnesHoldsWhatAFreshBuildHolds) {
  using namespace zentalo::addressbook;
  std::vector<Person> many;
  for (int i = 0; i < 2000; ++i) {
    many.push_back(Named("First" + std::to_string(i), "Last" + std::to_string(i % 7), std::to_string(i)));
  }
  std::vector<Person> few = {Named("Ann", "Lee", "1"), Named("", "", "2"), Named("Bo", "", "3")};
  SearchEntryList list;
  // Switching between 2000 contacts and 3 makes the list shrink and grow again, which would show
  // texts or indexes left over from a longer build.
  for (const std::vector<Person>* contacts : {&many, &few, &many, &few, &many}) {
    // Taking the order leaves the list with no entries in order, and the vector goes back through
    // SetOrder below, so its storage can serve the next round.
    std::vector<std::uint32_t> order = list.TakeOrder();
    EXPECT_EQ(list.Count(), 0);
    list.Build(*contacts);
    const std::vector<SearchEntry> expected = BuildSearchEntries(*contacts);
    ASSERT_EQ(list.BuiltCount(), expected.size());
    // No order has been set since the build, so each built entry is still unused.
    ASSERT_EQ(list.UnusedCount(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(list.BuiltText(i), expected[i].text) << i;
      ASSERT_EQ(list.BuiltContact(i), expected[i].contactIndex) << i;
    }
    // The vector still has the previous round's length, so it is resized before iota numbers it
    // from 0.
    order.assign(expected.size(), 0);
    std::iota(order.begin(), order.end(), 0u);
    list.SetOrder(std::move(order));
    EXPECT_EQ(list.Text(list.Count() - 1), expected.back().text);
  }
}

TEST(SearchEntryList, OneContactTakenOutAndOneBuiltAnewWithoutTouchingTheOthers) {
  using namespace zentalo::addressbook;
  const std::vector<Person> contacts = {Named("Ann", "Lee", "1"), Named("Bo", "Ray", "2"), Named("Cy", "Orr", "3")};
  SearchEntryList list;
  list.Build(contacts);
  ASSERT_EQ(list.BuiltCount(), 6u);  // two name variants each
  std::vector<std::uint32_t> order(6);
  std::iota(order.begin(), order.end(), 0u);
  list.SetOrder(order);

  // Built entries 2 and 3, Bo's, leave the order. Cy's entries stay where they were built, but
  // their contact index drops from 2 to 1.
  list.RemoveContact(1, true);
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.UnusedCount(), 2u);
  const std::pair<std::string, std::uint32_t> expected[] = {
      {"Ann Lee", 0}, {"Lee, Ann", 0}, {"Cy Orr", 1}, {"Orr, Cy", 1}};
  for (int i = 0; i < list.Count(); ++i) {
    // Only the start is compared, because the padding and the phone number follow the name.
    EXPECT_EQ(list.Text(i).substr(0, expected[i].first.size()), expected[i].first) << i;
    EXPECT_EQ(list.ContactIndex(i), expected[i].second) << i;
  }

  // The new entries go behind the six built ones, at 6 and 7; the places of the removed entries
  // are not used again. Contact index 2 is free since Cy moved to 1.
  const std::size_t first = list.AppendBuilt(Named("Di", "Poe", "4"), 2);
  ASSERT_EQ(first, 6u);
  ASSERT_EQ(list.BuiltCount(), 8u);
  EXPECT_EQ(list.BuiltText(6), FillTo("Di Poe", kNameVariantWidth) + " [HP]: 4");
  EXPECT_EQ(list.BuiltText(7), FillTo("Poe, Di", kNameVariantWidth) + " [HP]: 4");
  // The first argument is the position and the second the built index. After this insert Count is
  // 5, so the next one lands at position 5 and the order reads 7, 0, 1, 4, 5, 6.
  list.InsertInOrder(0, 7);
  list.InsertInOrder(list.Count(), 6);
  EXPECT_EQ(list.Count(), 6);
  EXPECT_EQ(list.Text(0), list.BuiltText(7));
  EXPECT_EQ(list.Text(5), list.BuiltText(6));
  EXPECT_EQ(list.ContactIndex(0), 2u);
  EXPECT_EQ(list.ContactIndex(3), 1u);  // "Cy Orr", untouched
}

}  // namespace
