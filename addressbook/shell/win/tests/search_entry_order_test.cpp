/*
 * Checks the sorting, prefix search and insertion of search entries. Texts become SearchEntry
 * values numbered by place, a sort returns those numbers in sorted order, and ExpectSystemOrder
 * confirms it against the system's own comparison, pair by pair. The last test instead takes a
 * full sort as its answer and compares build numbers with it. Mixed texts come from generators
 * with fixed seeds, so a failing run can be repeated. The locale is the user's default, so the
 * expected order follows the machine's settings.
 */
#include "addressbook/shell/win/search_entry_order.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/text_edge.h"

namespace {

using namespace zentalo::addressbook;

// The order the box's locale gives, by the system's CompareStringEx: each
// entry no greater than the next, entries it holds equal in the order built.
void ExpectSystemOrder(const std::vector<SearchEntry>& entries, const std::vector<std::uint32_t>& order, LCID locale) {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  // A failed ASSERT leaves only this helper: the test is marked failed, but the caller goes on
  // with its next step.
  ASSERT_GT(LCIDToLocaleName(locale, name, LOCALE_NAME_MAX_LENGTH, 0), 0);
  ASSERT_EQ(order.size(), entries.size());
  // Neighbours are enough, since the comparison carries along the list. Equal neighbours need
  // rising indices, so an index standing twice fails as well. Writing i + 1 < size keeps an empty
  // order out of the loop, where size - 1 would wrap round.
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    const std::wstring a = zentalo::platform::Widen(entries[order[i]].text);
    const std::wstring b = zentalo::platform::Widen(entries[order[i + 1]].text);
    // Without SORT_STRINGSORT this is a word sort, which gives hyphens and apostrophes little
    // weight, so "Ann-Lee" stays near "AnnLee". A failed call returns 0, which is neither of the
    // accepted results and so fails the check below.
    const int compared = CompareStringEx(name, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1, nullptr, nullptr, 0);
    EXPECT_TRUE(compared == CSTR_LESS_THAN || (compared == CSTR_EQUAL && order[i] < order[i + 1]))
        << i << ": \"" << entries[order[i]].text << "\" before \"" << entries[order[i + 1]].text << "\"";
  }
}

std::vector<SearchEntry> Entries(const std::vector<std::string>& texts) {
  std::vector<SearchEntry> entries;
  for (std::size_t i = 0; i < texts.size(); ++i) entries.push_back({texts[i], static_cast<std::uint32_t>(i)});
  return entries;
}

TEST(SearchEntryOrder, AMixedListStandsInTheLocalesOrder) {
  const LCID locale = GetUserDefaultLCID();
  const ListBoxCollation collation(locale);
  EXPECT_NE(collation.Tables(), nullptr);  // ASCII keeps its fast way here
  const std::vector<std::string> names = {
      u8"\u00C9mile", u8"Zo\u00EB", u8"\u0414\u043C\u0438\u0442\u0440\u0438\u0439", u8"\u0141ukasz", u8"\u6771\u4EAC",
      "Emile", "emile", "Zoe", "Zed", "Lukasz", "Luke", "Dmitri", u8"\u00E9mile", u8"\u0434\u043C\u0438\u0442\u0440\u0438\u0439",
      "Ann-Lee", "AnnLee", "ann lee", u8"Nguy\u1EC5n", "Nguyen", u8"\U0001F600 Smile", "", "Zoe"};
  std::vector<SearchEntry> entries = Entries(names);
  ExpectSystemOrder(entries, SortedListBoxOrder(entries, locale), locale);

  // Many texts of those names' parts, as the entries of a contact put them
  // together, ordered with the same sorter twice.
  std::vector<std::string> texts;
  // The unsigned product wraps, which is well defined. Only the high 16 bits are used, because the
  // lowest bit of such a seed merely alternates between 0 and 1.
  unsigned seed = 5;
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  // 2000 draws from 22 * 22 = 484 pairs must repeat texts, so the rule for equal entries is put to
  // the test.
  for (int i = 0; i < 2000; ++i) texts.push_back(names[next() % names.size()] + " " + names[next() % names.size()]);
  entries = Entries(texts);
  SearchEntryList built;
  built.Assign(entries, {});
  ListBoxSorter sorter;
  // Kept outside the loop with the sorter, so the second pass meets what the first left behind. If
  // old indices stayed in it, the size check would see 4000 against 2000.
  std::vector<std::uint32_t> order;
  for (int pass = 0; pass < 2; ++pass) {
    sorter.Sort(built, collation, order);
    ExpectSystemOrder(entries, order, locale);
  }

  // A typed beginning finds its first entry there, in any script.
  built.SetOrder(order);
  for (const char* typed : {u8"\u0434\u043C", u8"\u00C9mile", "emile", u8"\u6771", "zo", u8"\u0141"}) {
    const int found = built.FindPrefix(typed, -1, collation);
    ASSERT_GE(found, 0) << typed;
    EXPECT_TRUE(collation.BeginsWith(built.Text(found), typed)) << typed;
    // A plain walk over the earlier positions proves that the match is the first one, not just a
    // match.
    for (int before = 0; before < found; ++before) EXPECT_FALSE(collation.BeginsWith(built.Text(before), typed)) << typed;
  }
}

TEST(SearchEntryOrder, EntriesOfNamesInManyScriptsStandInTheLocalesOrderSortAfterSort) {
  const LCID locale = GetUserDefaultLCID();
  const ListBoxCollation collation(locale);
  // Names whose keys the sorter puts together from their parts' keys, and
  // some whose parts the system weighs together.
  const std::vector<std::string> parts = {
      u8"\u0418\u0432\u0430\u043D", u8"\u0418\u0412\u0410\u041D", u8"\u041F\u0435\u0442\u0440\u043E\u0432,",
      u8"\u0418\u0432\u0430\u043D\u043E\u0432", u8"\u039F\u03B4\u03C5\u03C3\u03C3\u03AD\u03B1\u03C2",
      u8"\u03BF\u03B4\u03C5\u03C3\u03C3\u03B5\u03B1\u03C2", u8"Nguy\u1EC5n", "Nguyen", u8"V\u0103n",
      u8"\u6771\u4EAC", u8"\u30BF\u30EF\u30FC", u8"\u30FC\u30BF", u8"\u3005\u6728", u8"\uD55C\uAE00",
      u8"\u0E44\u0E17\u0E22", u8"\u0301x", u8"e\u0301", u8"\u00C9mile", "Emile", "Ann-Lee", "Zoe", u8"\u0141ukasz",
      u8"\U0001F600", u8"\u05E9\u05DC\u05D5\u05DD", u8"\u0645\u062D\u0645\u062F"};
  unsigned seed = 9;
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  const char* const tags[] = {" [HM]: ", " [WP]: "};
  // The first two differ only in a hyphen, so entries with the same name and tag are told apart by
  // very little.
  const char* const numbers[] = {"555-1234", "5551234", "(555) 123-4567", "1"};
  std::vector<std::string> texts;
  for (int i = 0; i < 1500; ++i) {
    std::string name;
    for (unsigned n = 1 + next() % 4; n > 0; --n) name += (name.empty() ? "" : " ") + parts[next() % parts.size()];
    // Filled or cut to the name's column, as the box's entries are.
    texts.push_back(FillTo(name, kNameVariantWidth) + tags[next() % 2] + numbers[next() % 4]);
  }
  const std::vector<SearchEntry> entries = Entries(texts);
  SearchEntryList built;
  built.Assign(entries, {});
  ListBoxSorter sorter;
  std::vector<std::uint32_t> order;
  for (int pass = 0; pass < 2; ++pass) {
    sorter.Sort(built, collation, order);
    ExpectSystemOrder(entries, order, locale);
  }
}

TEST(SearchEntryOrder, ContactsAddedOneOrManyAtOnceStandWhereASortOfAllPutsThem) {
  const ListBoxCollation collation(GetUserDefaultLCID());
  const std::vector<std::string> names = {"Ann", "ann", "Zoe", u8"Zo\u00EB", u8"\u0418\u0432\u0430\u043D", u8"\u00C9mile",
                                          "Emile", u8"\u6771\u4EAC", "Lee", "Ann-Lee", ""};
  unsigned seed = 3;
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  std::vector<Person> contacts;
  for (int i = 0; i < 600; ++i) {
    Person person;
    person.Set(Person::FirstName, names[next() % names.size()]);
    person.Set(Person::LastName, names[next() % names.size()]);
    person.Set(Person::HomeMobile, "555-" + std::to_string(next() % 50));
    // Only some contacts get a second number, so entry counts differ between contacts and a
    // contact's index can't stand in for an entry's.
    if (next() % 2 == 0) person.Set(Person::WorkPhone, "555-0" + std::to_string(next() % 9));
    contacts.push_back(person);
  }
  SearchEntryList all;
  all.Build(contacts);
  const std::vector<std::uint32_t> sorted = SortedListBoxOrder(all, collation);

  // The first 200 sorted, then one contact, then the rest at once.
  SearchEntryList list;
  list.Build(std::vector<Person>(contacts.begin(), contacts.begin() + 200));
  list.SetOrder(SortedListBoxOrder(list, collation));
  for (const auto& [from, to] : {std::pair<std::uint32_t, std::uint32_t>{200, 201}, {201, 600}}) {
    // Must be read before the appends: it marks where the new entries begin, and the insertion
    // needs that to tell them from those already in order.
    const std::size_t firstBuilt = list.BuiltCount();
    for (std::uint32_t contact = from; contact < to; ++contact) list.AppendBuilt(contacts[contact], contact);
    InsertInListBoxOrder(list, firstBuilt, collation);
  }
  ASSERT_EQ(static_cast<std::size_t>(list.Count()), sorted.size());
  for (int entry = 0; entry < list.Count(); ++entry) {
    // Compares build numbers, not texts, so two equal entries in swapped places fail too. The
    // numbers agree because both lists take the contacts in the same order.
    ASSERT_EQ(list.BuiltAt(entry), sorted[static_cast<std::size_t>(entry)]) << entry << ": " << list.Text(entry);
  }
}

}  // namespace
