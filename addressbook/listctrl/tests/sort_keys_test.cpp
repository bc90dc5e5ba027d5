/*
 * Checks how cell texts become sort keys and how rows are reordered by those keys. Most tests
 * number the rows from 1, build one key per row with MakeSortKey, call StableSortRows and compare
 * the row numbers, which shows the order and the stability at once. Larger or mixed input is
 * compared with std::stable_sort under the keys' own operator<, also for a SortKeyColumn that is
 * reused from sort to sort.
 */
#include "addressbook/listctrl/sort_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace zentalo::addressbook;

// Sorts rows 1..n, whose cell texts are `texts`, by one column; returns the
// row numbers in their new order.
std::vector<std::uint32_t> SortTexts(const std::vector<std::string>& texts, bool value, bool numeric,
                                     bool ascending) {
  std::vector<std::uint32_t> rows;
  std::vector<SortKey> keys;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Row i + 1 gets the key at index i; the two lists must grow together, or the sort would do
    // nothing.
    rows.push_back(static_cast<std::uint32_t>(i + 1));
    keys.push_back(MakeSortKey(texts[i], value, numeric));
  }
  StableSortRows(rows, keys, ascending);
  return rows;
}

using Rows = std::vector<std::uint32_t>;

// The digits must follow the sign directly, so "- 5" is 0, and a point ends the number, so "1.234"
// is 1. One past either end of long long stays at that end and does not wrap around.
TEST(IntegerValueOf, LeadingNumberOfTheText) {
  const struct {
    const char* text;
    long long expected;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"12abc", 12},
      {"-5", -5},
      {"+7", 7},
      {"  \t42 ", 42},
      {"\r\n-3x", -3},
      {"- 5", 0},
      {"1.234", 1},
      {"007", 7},
      {"9223372036854775807", LLONG_MAX},
      {"9223372036854775808", LLONG_MAX},
      {"99999999999999999999999", LLONG_MAX},
      {"-9223372036854775808", LLONG_MIN},
      {"-99999999999999999999999", LLONG_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(IntegerValueOf(c.text), c.expected) << '"' << c.text << '"';
}

// For a value column every point goes before reading, and the comma then ends the number:
// "1.234.567,89" becomes "1234567,89" and reads as 1234567.
TEST(MakeSortKey, ValueNumericOrFoldedText) {
  const struct {
    const char* text;
    bool value;
    bool numeric;
    bool isInteger;
    long long integer;
    std::string folded;
  } cases[] = {
      {"1.234", true, false, true, 1234, ""},
      {"1.234", false, true, true, 1, ""},
      {"1.234", true, true, true, 1234, ""},  // value wins
      {"1.234.567,89", true, false, true, 1234567, ""},
      {"AbC-Zz [@`]", false, false, false, 0, "abc-zz [@`]"},
      {"\xC4rger \xD6", false, false, false, 0, "\xC4rger \xD6"},  // no locale rules
  };
  for (const auto& c : cases) {
    const SortKey key = MakeSortKey(c.text, c.value, c.numeric);
    EXPECT_EQ(key.isInteger, c.isInteger) << c.text;
    // Only the field that the kind of key uses is compared; `folded` means nothing for the integer
    // cases.
    if (c.isInteger) EXPECT_EQ(key.integer, c.integer) << c.text;
    else EXPECT_EQ(key.text, c.folded) << c.text;
  }
}

// Three of the texts in "shorter first" begin with the same eight bytes, so their packed prefixes
// tie and the whole texts must decide. The byte 0xE9 counts as 233 and sorts after "z"; read as a
// signed char it would come first.
TEST(StableSortRows, ColumnKindsDecideTheOrder) {
  const struct {
    const char* name;
    std::vector<std::string> texts;
    bool value;
    bool numeric;
    Rows ascending;
  } cases[] = {
      {"value: 1.234 is 1234", {"1.234", "999"}, true, false, {2, 1}},
      {"numeric: 1.234 is 1", {"1.234", "999"}, false, true, {1, 2}},
      {"text: byte order", {"999", "1.234"}, false, false, {2, 1}},
      {"numeric: 12abc, empty, -5", {"12abc", "", "-5"}, false, true, {3, 2, 1}},
      {"text: case folded", {"b", "A", "c"}, false, false, {2, 1, 3}},
      {"text: shorter first", {"abcdefghij", "abcdefgh", "abcdefghi", "abc"}, false, false, {4, 2, 3, 1}},
      {"text: high bytes after ASCII", {"\xE9t\xE9", "zoo", "\x01"}, false, false, {3, 2, 1}},
      {"numeric: extremes", {"9223372036854775807", "-9223372036854775808", "0", "-1"}, false, true, {2, 4, 3, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SortTexts(c.texts, c.value, c.numeric, true), c.ascending) << c.name;
    Rows descending = c.ascending;
    // Reversing gives the descending order only because no case has equal keys. Ties keep their
    // order in both directions, so a case with ties would fail here.
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(SortTexts(c.texts, c.value, c.numeric, false), descending) << c.name;
  }
}

TEST(StableSortRows, EqualKeysKeepTheirOrderInBothDirections) {
  EXPECT_EQ(SortTexts({"abc", "ABC"}, false, false, true), (Rows{1, 2}));
  EXPECT_EQ(SortTexts({"abc", "ABC"}, false, false, false), (Rows{1, 2}));
  EXPECT_EQ(SortTexts({"b", "A", "a", "B"}, false, false, true), (Rows{2, 3, 1, 4}));
  // The "b" rows 1 and 4 come first, then the "a" rows 2 and 3, each pair in its old order. A
  // plain reversal of the ascending result would give 4, 1, 3, 2.
  EXPECT_EQ(SortTexts({"b", "A", "a", "B"}, false, false, false), (Rows{1, 4, 2, 3}));
  // The numbers are 5, 0, 5, 1 and 5, so rows 1, 3 and 5 tie however they are written.
  EXPECT_EQ(SortTexts({"5", "x", "05", "1", "+5"}, false, true, true), (Rows{2, 4, 1, 3, 5}));
  EXPECT_EQ(SortTexts({"5", "x", "05", "1", "+5"}, false, true, false), (Rows{1, 3, 5, 4, 2}));
}

TEST(StableSortRows, KeysAndRowsOfDifferentLengthChangeNothing) {
  Rows rows = {3, 1, 2};
  // Two keys for three rows: sorting anyway would need a key that does not exist.
  StableSortRows(rows, {MakeSortKey("b", false, false), MakeSortKey("a", false, false)}, true);
  EXPECT_EQ(rows, (Rows{3, 1, 2}));
}

TEST(StableSortRows, IntegerKeysSortBeforeTextKeys) {
  const std::vector<SortKey> keys = {MakeSortKey("b", false, false), MakeSortKey("7", false, true),
                                     MakeSortKey("a", false, false), MakeSortKey("-7", false, true)};
  Rows rows = {1, 2, 3, 4};
  StableSortRows(rows, keys, true);
  EXPECT_EQ(rows, (Rows{4, 2, 3, 1}));
  rows = {1, 2, 3, 4};
  StableSortRows(rows, keys, false);
  // Descending order turns the kinds around too: the texts "b" and "a" come before the integers 7
  // and -7.
  EXPECT_EQ(rows, (Rows{1, 3, 2, 4}));
}

// Texts that share long beginnings, differ in case, hold NUL and high
// bytes: the order must be exactly std::stable_sort's with the keys' own
// comparison.
TEST(StableSortRows, AgreesWithAPlainStableSort) {
  // The fixed start value gives the same texts on every run, so a failing round can be repeated.
  std::uint64_t state = 12345;
  const auto next = [&state] {
    // The unsigned arithmetic wraps modulo 2 to the 64th by design. The upper bits are returned
    // because the low bits of such a generator repeat after short periods.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state >> 33);
  };
  // The length is given because the literal holds a NUL; without it the string would end after
  // "aAbB".
  const std::string alphabet("aAbB\0\xFF", 6);
  for (int round = 0; round < 20; ++round) {
    std::vector<SortKey> keys;
    for (int i = 0; i < 300; ++i) {
      // The beginning is 12 bytes long, so in odd rounds that sort texts all keys agree in their
      // first eight bytes and the order hangs on the full comparison.
      std::string text = round % 2 ? "Smithsonian-" : "";
      for (std::uint32_t n = next() % 12; n > 0; --n) text.push_back(alphabet[next() % alphabet.size()]);
      // Every fourth round sorts integers from -3 to 3, which gives many ties among 300 rows. The
      // cast comes before the subtraction, since an unsigned 0 minus 3 would wrap.
      keys.push_back(round % 4 == 3 ? MakeSortKey(std::to_string(static_cast<int>(next() % 7) - 3), false, true)
                                    : MakeSortKey(text, false, false));
    }
    for (bool ascending : {true, false}) {
      Rows rows;
      // Row values start at 1000 so that they differ from their indexes; a sort that took a row's
      // value for its key's index would fail.
      for (std::uint32_t i = 0; i < keys.size(); ++i) rows.push_back(1000 + i);
      Rows expected = rows;
      std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
        // For descending order the operands are swapped. Negating the comparison would call equal
        // keys less than each other, which std::stable_sort does not allow.
        return ascending ? keys[a - 1000] < keys[b - 1000] : keys[b - 1000] < keys[a - 1000];
      });
      StableSortRows(rows, keys, ascending);
      EXPECT_EQ(rows, expected) << "round " << round << (ascending ? " ascending" : " descending");
    }
  }
}

// Sorting by the columns at positions 3, 2 and 1 in turn orders by 1, then
// 2, then 3, the way the contact list sorts by last, first and middle name.
TEST(StableSortRows, ThreePassesGiveAThreeLevelOrder) {
  struct Row {
    std::string last, first, middle;
  };
  const std::vector<Row> table = {
      {"Smith", "John", "B"}, {"adams", "Zoe", ""},  {"Smith", "anna", "C"}, {"SMITH", "John", "A"},
      {"Adams", "zoe", "A"},  {"Brown", "Al", "X"},  {"smith", "John", "B"}, {"Adams", "Bob", ""},
  };
  Rows rows;
  for (std::uint32_t i = 0; i < table.size(); ++i) rows.push_back(i + 1);
  const auto pass = [&](std::string Row::*column) {
    std::vector<SortKey> keys;
    // The keys are built anew from the current order of `rows`, because the pass before has moved
    // them and keys[i] must belong to rows[i].
    for (std::uint32_t row : rows) keys.push_back(MakeSortKey(table[row - 1].*column, false, false));
    StableSortRows(rows, keys, true);
  };
  // The least important column goes first; each later pass keeps the earlier order among its ties.
  // That puts row 2, with no middle name, before row 5 with "A".
  pass(&Row::middle);
  pass(&Row::first);
  pass(&Row::last);
  // Rows 1 and 7 tie on all three and keep their order.
  EXPECT_EQ(rows, (Rows{8, 2, 5, 6, 3, 4, 1, 7}));
}

}  // namespace

namespace {

// A column kept from sort to sort gives what fresh keys give: nothing of the
// last sort's keys, texts or working space is left in the next one.
TEST(SortKeyColumn, ReusedColumnSortsAsAFreshOne) {
  // Declared outside both loops so that each sort starts with what the last one left. The lists go
  // from six texts to two and then to seven, so the column has to shrink and grow.
  SortKeyColumn column;
  const std::vector<std::vector<std::string>> sorts = {
      {"Zimmermann-Lang", "7", "adams", "Zimmermann-Long", "", "Brown"},
      {"b", "a"},
      {"12", "Smith", "-3", "smith", "SMITH", "Smithers", "x"},
  };
  for (const bool numeric : {false, true}) {
    for (const auto& texts : sorts) {
      // Without this the old keys would still count, the lengths would differ, and the sort would
      // leave the rows alone.
      column.Clear();
      Rows rows;
      for (std::size_t i = 0; i < texts.size(); ++i) {
        rows.push_back(static_cast<std::uint32_t>(i + 1));
        // In the numeric rounds, texts at even positions become integers and the rest stay texts,
        // so one column holds both kinds.
        column.Add(texts[i], false, numeric && i % 2 == 0);
      }
      Rows fresh = rows;
      std::vector<SortKey> keys;
      for (std::size_t i = 0; i < texts.size(); ++i) {
        keys.push_back(MakeSortKey(texts[i], false, numeric && i % 2 == 0));
      }
      StableSortRows(rows, column, true);
      std::stable_sort(fresh.begin(), fresh.end(), [&keys](std::uint32_t a, std::uint32_t b) {
        return keys[a - 1] < keys[b - 1];
      });
      EXPECT_EQ(rows, fresh) << texts.front() << (numeric ? " numeric" : "");
    }
  }
}

}  // namespace
