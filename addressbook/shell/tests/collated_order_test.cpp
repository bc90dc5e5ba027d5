#include "addressbook/shell/collated_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace zentalo::addressbook;

// A small collation of its own over UTF-8, as a system's would be: the
// primary level ignores case and accents and weighs every script apart
// (Latin, then Cyrillic, then the rest by code point), hyphens and
// apostrophes have no primary weight; the second level tells accents
// apart, the third where a hyphen stood.
class FakeCollation : public SortKeySource {
 public:
  void AppendSortKey(std::string_view text, std::string& key) const override {
    std::string accents;
    std::string hyphens;
    for (std::size_t i = 0; i < text.size();) {
      char32_t c = static_cast<unsigned char>(text[i]);
      std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      if (length > 1) c &= 0x3F >> (length - 1);
      for (std::size_t k = 1; k < length && i + k < text.size(); ++k) c = c << 6 | (text[i + k] & 0x3F);
      i += length;
      if (c == '-' || c == '\'') {
        hyphens += static_cast<char>(2 + i);
        continue;
      }
      char accent = 'a';
      for (const auto& [accented, plain, mark] : kAccented) {
        if (c == accented) {
          c = plain;
          accent = mark;
        }
      }
      AppendPrimary(c, key);
      accents += accent;
    }
    key += kLevelSeparator;
    key += accents;
    key += kLevelSeparator;
    key += hyphens;
  }

  // The tables for ASCII, as the address book makes them from the system.
  PrimaryTables Tables() const {
    std::array<std::string, 256> raw;
    std::array<std::string, 256> ranked;
    for (char32_t c = 1; c < 0x80; ++c) {
      if (c != '-' && c != '\'') AppendPrimary(c, raw[c]);
      // Each two-byte weight as one byte that orders as it does.
      if (!raw[c].empty()) ranked[c] = std::string(1, static_cast<char>(raw[c][0] == 0x10 ? 0x80 + raw[c][1] : raw[c][1]));
    }
    PrimaryTables tables;
    EXPECT_TRUE(tables.raw.Assign(raw));
    EXPECT_TRUE(tables.ranked.Assign(ranked));
    return tables;
  }

 private:
  struct Accented {
    char32_t accented;
    char32_t plain;
    char mark;
  };
  static constexpr Accented kAccented[] = {{0xC9, 'e', 'b'}, {0xE9, 'e', 'b'}, {0xEB, 'e', 'c'},
                                           {0x141, 'l', 'd'}, {0x142, 'l', 'd'}, {0x401, 0x415, 'c'}};

  static void AppendPrimary(char32_t c, std::string& key) {
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    if (c >= 0x410 && c <= 0x42F) c += 0x20;
    if (c < 0x80) {
      key += static_cast<char>(c >= 'a' && c <= 'z' ? 0x10 : 0x08);
      key += static_cast<char>(c);
    } else if (c >= 0x400 && c <= 0x4FF) {
      key += '\x20';
      key += static_cast<char>(0x10 + (c & 0xFF));
    } else {
      key += '\x30';
      for (int shift = 18; shift >= 0; shift -= 6) key += static_cast<char>(0x40 + (c >> shift & 0x3F));
    }
  }
};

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
  CollatedSorter sorter;
  std::vector<std::uint32_t> order;
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const std::vector<std::uint32_t> expected = ByWholeKeys(cases[c], collation);
    sorter.Sort(Built(cases[c]), &tables, collation, order);
    EXPECT_EQ(order, expected) << "case " << c;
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
    for (unsigned n = next() % 7; n > 0; --n) text += letters[next() % std::size(letters)];
    texts.push_back(text);
  }
  CollatedSorter sorter;
  std::vector<std::uint32_t> order;
  sorter.Sort(Built(texts), &tables, collation, order);
  EXPECT_EQ(order, ByWholeKeys(texts, collation));
}

}  // namespace
