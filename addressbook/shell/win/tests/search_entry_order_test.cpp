#include "addressbook/shell/win/search_entry_order.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/text_edge.h"

namespace {

using namespace zentalo::addressbook;

// The order the box's locale gives, by the system's CompareStringEx: each
// entry no greater than the next, entries it holds equal in the order built.
void ExpectSystemOrder(const std::vector<SearchEntry>& entries, const std::vector<std::uint32_t>& order, LCID locale) {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  ASSERT_GT(LCIDToLocaleName(locale, name, LOCALE_NAME_MAX_LENGTH, 0), 0);
  ASSERT_EQ(order.size(), entries.size());
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    const std::wstring a = zentalo::platform::Widen(entries[order[i]].text);
    const std::wstring b = zentalo::platform::Widen(entries[order[i + 1]].text);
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
  unsigned seed = 5;
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int i = 0; i < 2000; ++i) texts.push_back(names[next() % names.size()] + " " + names[next() % names.size()]);
  entries = Entries(texts);
  SearchEntryList built;
  built.Assign(entries, {});
  ListBoxSorter sorter;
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
    for (int before = 0; before < found; ++before) EXPECT_FALSE(collation.BeginsWith(built.Text(before), typed)) << typed;
  }
}

}  // namespace
