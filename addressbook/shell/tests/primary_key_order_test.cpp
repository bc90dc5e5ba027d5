#include "addressbook/shell/primary_key_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace zentalo::addressbook;

// A table as a list box's locale gives one: case ignored, hyphens and
// apostrophes without weight, "&" weighed as "ae" (two weights).
BytePrimaryWeights FoldingWeights() {
  std::array<std::string, 256> table;
  for (int c = 1; c < 128; ++c) {
    if (c == '-' || c == '\'') continue;
    const int folded = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
    table[static_cast<std::size_t>(c)] = std::string(1, static_cast<char>(folded));
  }
  table['&'] = "ae";
  BytePrimaryWeights weights;
  EXPECT_TRUE(weights.Assign(table));
  return weights;
}

SearchEntryList Built(const std::vector<std::string>& texts) {
  std::vector<SearchEntry> entries;
  for (std::size_t i = 0; i < texts.size(); ++i) entries.push_back({texts[i], static_cast<std::uint32_t>(i)});
  SearchEntryList list;
  list.Assign(entries, {});
  return list;
}

// What sorting the keys themselves gives: equal keys in the order built,
// and the stretches of equal keys whose texts are not all the same.
PrimaryOrder ByMadeKeys(const std::vector<std::string>& texts, const BytePrimaryWeights& weights) {
  std::vector<std::string> keys(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) weights.AppendKey(texts[i], keys[i]);
  PrimaryOrder expected;
  for (std::uint32_t i = 0; i < texts.size(); ++i) {
    (BytePrimaryWeights::Covers(texts[i]) ? expected.order : expected.outside).push_back(i);
  }
  std::stable_sort(expected.order.begin(), expected.order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
  for (std::size_t first = 0; first < expected.order.size();) {
    std::size_t last = first + 1;
    bool differ = false;
    for (; last < expected.order.size() && keys[expected.order[last]] == keys[expected.order[first]]; ++last) {
      differ = differ || texts[expected.order[last]] != texts[expected.order[first]];
    }
    if (differ) expected.ties.push_back(PrimaryTie{static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last)});
    first = last;
  }
  return expected;
}

TEST(BytePrimaryWeights, MakesKeysFromTheTableAndRefusesAZeroWeightOrTooMany) {
  const BytePrimaryWeights weights = FoldingWeights();
  std::string key;
  weights.AppendKey("O'B-&x", key);
  EXPECT_EQ(key, "obaex");
  EXPECT_EQ(weights.LongestPerByte(), 2u);

  std::array<std::string, 256> zero;
  zero['a'] = std::string("a\0", 2);
  std::array<std::string, 256> tooMany;
  tooMany['a'] = std::string(BytePrimaryWeights::kMaxWeightsPerByte + 1, 'a');
  for (const auto& table : {zero, tooMany}) {
    BytePrimaryWeights refused = FoldingWeights();
    EXPECT_FALSE(refused.Assign(table));
    key.clear();
    refused.AppendKey("Ab", key);
    EXPECT_EQ(key, "ab");  // unchanged
  }
}

TEST(BytePrimaryWeights, ComparesATextsKeyWithAKeyMadeElsewhere) {
  const BytePrimaryWeights weights = FoldingWeights();
  struct Case {
    const char* text;
    const char* key;
    int order;
  } cases[] = {{"O'Brien", "obrien", 0}, {"Ob", "obrien", -1}, {"OBRIENS", "obrien", 1}, {"&", "ae", 0},
               {"&", "ad", 1},           {"", "", 0},             {"--", "a", -1},        {"b", "a\xFF", 1}};
  for (const Case& c : cases) EXPECT_EQ(weights.CompareKey(c.text, c.key), c.order) << c.text << " / " << c.key;
}

TEST(OrderByPrimaryKeys, OrdersAsTheMadeKeysDo) {
  const BytePrimaryWeights weights = FoldingWeights();
  const std::vector<std::vector<std::string>> cases = {
      // Apart in the first eight weights.
      {"Smith", "ann", "Bo", "zed", ""},
      // The same first eight weights, apart later; a key that another begins.
      {"abcdefghz", "abcdefgh", "abcdefghi", "abcdefg", "ABCDEFGHIJKLMNOPQRSTUVWXYZ1", "abcdefghijklmnopqrstuvwxyz0"},
      // Case twins and twins without a hyphen or apostrophe: one key, kept
      // in the order built, a tie; byte for byte twins are none.
      {"Ann Lee", "Bo", "ann lee", "ANN LEE", "Bo", "O'Brien", "OBrien", "O-Brien", "Bo"},
      // A letter of two weights where eight weights end, beside its spelling out.
      {"aaaaaaa&z", "aaaaaaaaez", "aaaaaaaaey", "aaaaaaa&", "aaaaaaaae"},
      // The same bytes for a long way, then letters of one weight, then the difference.
      {"Jonathan Appleseed-Smith      [HM]: 2", "Jonathan Appleseed-Smith      [hm]: 1", "Jonathan Appleseed-Smith      [HP]: 0",
       "Jonathan AppleseedSmith       [HM]: 3"},
      // Nothing to weigh: the empty text and hyphens alone.
      {"--", "", "'", "a", ""},
      // Text beyond ASCII is left to the whole collation.
      {"Zed", u8"\u00C9mile", "ann", u8"\u6771\u4EAC", "Bo", u8"Emil\u00E9"},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const PrimaryOrder got = OrderByPrimaryKeys(Built(cases[c]), weights);
    const PrimaryOrder expected = ByMadeKeys(cases[c], weights);
    EXPECT_EQ(got.order, expected.order) << "case " << c;
    EXPECT_EQ(got.ties, expected.ties) << "case " << c;
    EXPECT_EQ(got.outside, expected.outside) << "case " << c;
  }
}

TEST(OrderByPrimaryKeys, OrdersManyTextsOfFewLettersAsTheMadeKeysDoWithTheSameSorterAgain) {
  const BytePrimaryWeights weights = FoldingWeights();
  const char letters[] = {'a', 'A', 'b', 'e', '-', ' ', '&', '\''};
  unsigned seed = 11;
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  PrimaryKeySorter sorter;
  std::vector<std::uint32_t> order;
  std::vector<PrimaryTie> ties;
  std::vector<std::uint32_t> outside;
  // A large sort, then a small one with the same sorter and buffers.
  for (const std::size_t count : {3000u, 40u}) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < count; ++i) {
      std::string text(next() % 21, ' ');
      for (char& c : text) c = letters[next() % std::size(letters)];
      texts.push_back(text);
    }
    sorter.Sort(Built(texts), weights, order, ties, outside);
    const PrimaryOrder expected = ByMadeKeys(texts, weights);
    EXPECT_EQ(order, expected.order) << count;
    EXPECT_EQ(ties, expected.ties) << count;
    EXPECT_FALSE(ties.empty());
  }
}

}  // namespace
