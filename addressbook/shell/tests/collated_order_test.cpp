/*
 * Holds CollatedSorter to one rule: its order must equal a stable sort of the entries' whole sort
 * keys, whatever shorter way it takes. Texts are packed into a SearchEntryList, sorted with
 * FakeCollation and its primary tables, and compared with the order from ByWholeKeys. Fixed lists
 * cover chosen edge cases and generated ones cover mixtures of letters and words. Sorters are used
 * again for several lists, so what one sort leaves behind must not change the next.
 */
#include "addressbook/shell/collated_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "addressbook/shell/tests/fake_collation.h"

namespace {

using namespace zentalo::addressbook;
using zentalo::testing::FakeCollation;

// Text i becomes built entry i, so the indices in a sorted order point straight into `texts`. The
// list order is left empty because the sorter writes its result to a vector of its own.
SearchEntryList Built(const std::vector<std::string>& texts) {
  std::vector<SearchEntry> entries;
  for (std::size_t i = 0; i < texts.size(); ++i) entries.push_back({texts[i], static_cast<std::uint32_t>(i)});
  SearchEntryList list;
  list.Assign(entries, {});
  return list;
}

// What sorting the whole keys themselves gives, equal keys in the order built.
std::vector<std::uint32_t> ByWholeKeys(const std::vector<std::string>& texts, const SortKeySource& collation) {
  std::vector<std::string> keys(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) collation.AppendSortKey(texts[i], keys[i]);
  std::vector<std::uint32_t> order(texts.size());
  std::iota(order.begin(), order.end(), 0u);
  // The indices start in ascending order and the sort is stable, so equal keys stay in the order
  // built. std::string compares bytes as unsigned, so key bytes from 0x80 up come after the lower
  // ones.
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
  return order;
}

TEST(CollatedSorter, OrdersAMixedListAsTheWholeKeysDoWithOrWithoutTables) {
  const FakeCollation collation;
  const PrimaryTables tables = collation.Tables();
  const std::vector<std::vector<std::string>> cases = {
      {u8"\u00C9mile", u8"Zo\u00EB", u8"\u0414\u043C\u0438\u0442\u0440\u0438\u0439", u8"\u0141ukasz", u8"\u6771\u4EAC",
       "Emile", "Zoe", "Lukasz", "Zed", "emile", u8"\u00E9mile"},
      // One primary key on both sides: the whole keys decide, then the order built.
      {"Ann-Lee", u8"Ann L\u00E9e", "ann lee", "Ann Lee", "AnnLee", u8"Ann L\u00E9e", "Ann Lee"},
      // Nothing but text beyond ASCII; nothing but ASCII.
      {u8"\u6771", u8"\u0401", u8"\u0415", u8"\u0435"},
      {"b", "A", "a", "-"},
      {},
  };
  // The same sorter and `order` serve all cases, which go from 11 entries down to none; the empty
  // case passes only if the earlier order is cleared.
  CollatedSorter sorter;
  std::vector<std::uint32_t> order;
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const std::vector<std::uint32_t> expected = ByWholeKeys(cases[c], collation);
    sorter.Sort(Built(cases[c]), &tables, collation, order);
    EXPECT_EQ(order, expected) << "case " << c;
    // Without tables the sorter has to reach the very same order, ties included.
    sorter.Sort(Built(cases[c]), nullptr, collation, order);
    EXPECT_EQ(order, expected) << "case " << c << " without tables";
  }
}

TEST(CollatedSorter, OrdersManyMixedTextsAsTheWholeKeysDo) {
  const FakeCollation collation;
  const PrimaryTables tables = collation.Tables();
  const char* const letters[] = {"a", "A", "e", "E", "l", " ", "-", u8"\u00E9", u8"\u00C9", u8"\u00EB",
                                 u8"\u0142", u8"\u0415", u8"\u0435", u8"\u0401", u8"\u6771"};
  unsigned seed = 7;
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  std::vector<std::string> texts;
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    // Texts have 0 to 6 letters. With 15 letters there are just 16 texts of length 0 or 1, and
    // about two in seven of the 3000 are that short, so equal texts are plentiful and test the
    // order of ties.
    for (unsigned n = next() % 7; n > 0; --n) text += letters[next() % std::size(letters)];
    texts.push_back(text);
  }
  CollatedSorter sorter;
  std::vector<std::uint32_t> order;
  sorter.Sort(Built(texts), &tables, collation, order);
  EXPECT_EQ(order, ByWholeKeys(texts, collation));
}

// Entries as the search box builds them: a name filled to its column, a
// number kind and a number.
std::vector<std::string> EntryTexts(const std::vector<const char*>& names, const std::vector<const char*>& numbers) {
  std::vector<std::string> texts;
  for (const char* number : numbers) {
    // Names run inside numbers, so entries with the same name stand a whole round of names apart
    // and the sorter has to bring them together. The fill puts the number kind after the name
    // column.
    for (const char* name : names) texts.push_back(FillTo(name, kNameVariantWidth) + " [HM]: " + number);
  }
  return texts;
}

TEST(CollatedSorter, OrdersEntriesOfNamesBeyondASCIIAsTheWholeKeysDoSortAfterSort) {
  const FakeCollation collation;
  const PrimaryTables tables = collation.Tables();
  const std::vector<const char*> names = {
      u8"\u0418\u0432\u0430\u043D \u041F\u0435\u0442\u0440\u043E\u0432",   // a name, its parts
      u8"\u041F\u0435\u0442\u0440\u043E\u0432, \u0418\u0432\u0430\u043D",   // in another order
      u8"\u0418\u0412\u0410\u041D \u041F\u0415\u0422\u0420\u041E\u0412",   // its case twin
      u8"\u0418\u0432\u0430\u043D\u043E\u0432",                               // one that begins another
      u8"\u0418\u0432\u0430\u043D",
      u8"\u0401\u0436 \u0415\u0436",                                            // an accent on one side
      u8"\u00C9mile Zo\u00EB", "Emile Zoe", u8"\u00E9mile-Zo\u00EB",             // twins of ASCII names
      u8"Ann \u0301b", "Ann `b", "Ann b",                                        // a mark after a blank
      // Cut within a character at the column's end.
      u8"\u0414\u043C\u0438\u0442\u0440\u0438\u0439 \u0414\u043C\u0438\u0442\u0440\u0438\u0435\u0432\u0438\u0447 "
      u8"\u041A\u0430\u0440\u0430\u043C\u0430\u0437\u043E\u0432",
      u8"\u6771\u4EAC \u30BF\u30EF\u30FC", u8"\u6771\u4EAC", "Zed", "", "Lukasz", u8"\u0141ukasz",
  };
  // "555-1234" is there twice, so each name has entries that are equal in full and must keep the
  // order built. The third book takes six names, from the fourth to the ninth, with two numbers
  // each: 12 entries after 76.
  const std::vector<std::vector<std::string>> books = {
      EntryTexts(names, {"555-1234", "5551234", "555-1234", "1"}),
      EntryTexts(names, {"555-1234", "5551234", "555-1234", "1"}),  // again: the pieces are known
      EntryTexts({names.begin() + 3, names.begin() + 9}, {"2", "(2)"}),
      EntryTexts(names, {"9"}),
  };
  // Shared by all four books: pieces kept from a larger book must not disturb a smaller one or one
  // with other numbers.
  CollatedSorter sorter;
  std::vector<std::uint32_t> order;
  for (std::size_t book = 0; book < books.size(); ++book) {
    sorter.Sort(Built(books[book]), &tables, collation, order);
    EXPECT_EQ(order, ByWholeKeys(books[book], collation)) << "book " << book;
  }
}

TEST(CollatedSorter, OrdersManyTextsOfWordsBeyondASCIIAsTheWholeKeysDo) {
  const FakeCollation collation;
  const PrimaryTables tables = collation.Tables();
  // The last word is a lone UTF-8 lead byte, so incomplete characters turn up at the end of a text
  // and before blanks, and have to sort as their whole keys do.
  const char* const words[] = {"a", "A", "ab", "e", " ", "-", u8"\u00E9", u8"\u00C9b", u8"\u0301", u8"\u0142",
                               u8"\u0415", u8"\u0435\u0435", u8"\u0401", u8"\u6771", "\xD0"};
  unsigned seed = 11;
  const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  std::vector<std::string> texts;
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    for (unsigned n = next() % 5; n > 0; --n) text += std::string(words[next() % std::size(words)]) + " ";
    texts.push_back(text + words[next() % std::size(words)]);
  }
  CollatedSorter sorter;
  std::vector<std::uint32_t> order;
  // The second pass sorts the same texts with a sorter that has already met their words, and has
  // to give the same order.
  for (int pass = 0; pass < 2; ++pass) {
    sorter.Sort(Built(texts), &tables, collation, order);
    EXPECT_EQ(order, ByWholeKeys(texts, collation)) << "pass " << pass;
  }
}

}  // namespace
