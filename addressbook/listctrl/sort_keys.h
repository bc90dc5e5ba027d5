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

// One column's keys for many rows, as MakeSortKey makes them, packed: the
// folded texts back to back in one block. Kept by a caller that sorts again
// and again, it reuses its arrays, keys and working space alike: under Wine
// every large array allocated afresh costs its pages' faults, more than
// the sort itself.
class SortKeyColumn {
 public:
  // Empties the column; its memory stays for the next keys.
  void Clear();
  void Add(std::string_view cellText, bool valueColumn, bool numericColumn);
  void Add(const SortKey& key);
  std::size_t size() const { return kinds_.size(); }

  // A row's place in the sort: 64 bits that order as its key does (an
  // integer with its sign bit flipped, or a text's first eight bytes read
  // big-endian; all bits inverted for a descending sort). Only texts whose
  // first eight bytes agree need their whole texts compared.
  struct Entry {
    std::uint64_t prefix;
    std::uint32_t index;  // into rows and keys
  };

 private:
  friend void StableSortRows(std::vector<std::uint32_t>& rows, SortKeyColumn& keys, bool ascending);

  bool IsInteger(std::size_t row) const { return kinds_[row] != 0; }
  std::string_view Text(std::size_t row) const {
    const std::size_t begin = row == 0 ? 0 : ends_[row - 1];
    return std::string_view(text_.data() + begin, ends_[row] - begin);
  }

  std::vector<std::uint8_t> kinds_;     // 1 for an integer key
  std::vector<long long> integers_;     // an integer key's value, else 0
  std::vector<std::size_t> ends_;       // where each row's text ends in text_
  std::string text_;
  // Working space of the sort.
  std::vector<Entry> integerEntries_;
  std::vector<Entry> textEntries_;
  std::vector<Entry> scratch_;
  std::vector<std::uint32_t> sorted_;
};

// As above, by a packed column (keys.size() == rows.size(), else nothing
// happens); reuses the column's working space.
void StableSortRows(std::vector<std::uint32_t>& rows, SortKeyColumn& keys, bool ascending);

}  // namespace zentalo::addressbook
