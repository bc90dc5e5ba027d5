#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentalo::addressbook {

// The integer value of a cell text: leading white space skipped, an optional
// sign, then the decimal digits up to the first other character; 0 without
// digits. A value beyond the range of long long reads as its nearest end.
long long IntegerValueOf(std::string_view text);

// What one row is sorted by in one column: an integer, or the cell text with
// A-Z folded to a-z (no locale rules; other bytes compare as they are).
struct SortKey {
  bool isInteger = false;
  long long integer = 0;
  std::string text;  // already folded

  // Integers compare numerically, texts byte by byte (as unsigned bytes);
  // an integer key sorts before a text key.
  friend bool operator<(const SortKey& a, const SortKey& b);
  friend bool operator==(const SortKey& a, const SortKey& b) {
    return a.isInteger == b.isInteger && (a.isInteger ? a.integer == b.integer : a.text == b.text);
  }
};

// The key of a cell: a value column (kColumnValue) takes the integer value
// of the text after every "." is removed (thousands separators); otherwise a
// numeric column (kColumnNumeric) takes the integer value of the text;
// otherwise the folded text. Value wins over numeric.
SortKey MakeSortKey(std::string_view cellText, bool valueColumn, bool numericColumn);

// Reorders `rows` by their keys (keys[i] belongs to rows[i]; both the same
// length, else nothing happens). Stable in both directions: rows with equal
// keys keep their order, so sorting by one column after another gives a
// multi-level order. The keys are left as they were.
void StableSortRows(std::vector<std::uint32_t>& rows, const std::vector<SortKey>& keys, bool ascending);

}  // namespace zentalo::addressbook
