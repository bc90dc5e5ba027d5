/*
 * Turns cell texts into sort keys and sorts row data by them, stably in both directions. A
 * SortKeyColumn gathers one key per row, either an integer or a case-folded text, and
 * StableSortRows reduces each key to a 64-bit prefix that a radix sort can order. For integers the
 * prefix is the whole key; texts that share a prefix are compared in full afterwards. The column
 * also lends its working arrays to the sort, so one column cannot serve two sorts at the same
 * time.
 */
#include "addressbook/listctrl/sort_keys.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

namespace zentalo::addressbook {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

using Entry = SortKeyColumn::Entry;

// Packs the first eight bytes with the first one highest, so that comparing the numbers compares
// the bytes as unsigned. Shorter texts are padded with zeros: "ab" gives 0x6162000000000000 and
// sorts before "abc".
std::uint64_t TextPrefix(std::string_view text) {
  unsigned char bytes[8] = {};
  std::memcpy(bytes, text.data(), std::min<std::size_t>(text.size(), 8));
  std::uint64_t prefix = 0;
  for (unsigned char b : bytes) prefix = (prefix << 8) | b;
  return prefix;
}

// The integer a value column (every "." removed first) or a numeric column
// sorts by.
long long ColumnInteger(std::string_view cellText, bool valueColumn) {
  // A numeric column stops at the first ".", so "1.234" counts as 1, while a value column reads it
  // as 1234.
  if (!valueColumn) return IntegerValueOf(cellText);
  std::string digits;
  digits.reserve(cellText.size());
  for (char c : cellText) {
    if (c != '.') digits.push_back(c);
  }
  return IntegerValueOf(digits);
}

// Folds only A to Z; bytes of other letters stay as they are. Folding starts at the old end
// because `out` may already hold the texts of earlier cells.
void AppendFolded(std::string_view cellText, std::string& out) {
  const std::size_t at = out.size();
  out.append(cellText.data(), cellText.size());
  for (std::size_t i = at; i < out.size(); ++i) {
    char& c = out[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

// Stable least-significant-byte radix sort by prefix: eight passes at most,
// fewer when a byte is the same in every entry.
void RadixSortByPrefix(std::vector<Entry>& entries, std::vector<Entry>& scratch) {
  const std::size_t n = entries.size();
  // Also guards the read of from[0] below, which needs at least one entry.
  if (n < 2) return;
  std::array<std::array<std::uint32_t, 256>, 8> counts{};
  // One pass counts all eight byte positions. The counts stay right for every later pass, since
  // reordering entries does not change them.
  for (const Entry& e : entries) {
    for (int b = 0; b < 8; ++b) ++counts[static_cast<std::size_t>(b)][(e.prefix >> (8 * b)) & 0xFF];
  }
  scratch.resize(n);
  Entry* from = entries.data();
  Entry* to = scratch.data();
  for (int b = 0; b < 8; ++b) {
    std::array<std::uint32_t, 256>& count = counts[static_cast<std::size_t>(b)];
    // If the first entry's byte value accounts for all n entries, this pass would move nothing.
    if (count[(from[0].prefix >> (8 * b)) & 0xFF] == n) continue;
    std::uint32_t offset = 0;
    // Turns the counts into start positions: counts 2, 0, 3 become 0, 2, 2.
    for (std::uint32_t& c : count) {
      const std::uint32_t size = c;
      c = offset;
      offset += size;
    }
    // Going front to back keeps entries with equal bytes in order, which the later passes rely on
    // to preserve the work of the earlier ones.
    for (std::size_t i = 0; i < n; ++i) to[count[(from[i].prefix >> (8 * b)) & 0xFF]++] = from[i];
    std::swap(from, to);
  }
  // After an odd number of passes the result lies in scratch and has to be copied back.
  if (from != entries.data()) std::copy(from, from + n, entries.data());
}

}  // namespace

long long IntegerValueOf(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && IsSpace(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  // Collected as a negative number, whose range is one larger.
  long long value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    const int digit = text[at] - '0';
    // Tests whether the next step would pass LLONG_MIN, without overflowing itself. With value
    // -922337203685477580, digit 8 still fits and digit 9 pins the value, which then stays pinned
    // for the remaining digits.
    if (value < (LLONG_MIN + digit) / 10) {
      value = LLONG_MIN;
      continue;
    }
    value = value * 10 - digit;
  }
  if (negative) return value;
  // LLONG_MIN has no positive counterpart, so it becomes LLONG_MAX instead of being negated.
  return value == LLONG_MIN ? LLONG_MAX : -value;
}

bool operator<(const SortKey& a, const SortKey& b) {
  if (a.isInteger != b.isInteger) return a.isInteger;
  if (a.isInteger) return a.integer < b.integer;
  return a.text < b.text;
}

SortKey MakeSortKey(std::string_view cellText, bool valueColumn, bool numericColumn) {
  SortKey key;
  if (valueColumn || numericColumn) {
    key.isInteger = true;
    key.integer = ColumnInteger(cellText, valueColumn);
  } else {
    AppendFolded(cellText, key.text);
  }
  return key;
}

void SortKeyColumn::Clear() {
  kinds_.clear();
  integers_.clear();
  ends_.clear();
  text_.clear();
}

void SortKeyColumn::Add(std::string_view cellText, bool valueColumn, bool numericColumn) {
  const bool integer = valueColumn || numericColumn;
  kinds_.push_back(integer ? 1 : 0);
  integers_.push_back(integer ? ColumnInteger(cellText, valueColumn) : 0);
  if (!integer) AppendFolded(cellText, text_);
  // Recorded for integer cells too, which add no text, so that entry i of all three arrays belongs
  // to the same cell. "Ab" and "cd" give the text "abcd" with ends 2 and 4.
  ends_.push_back(text_.size());
}

void SortKeyColumn::Add(const SortKey& key) {
  kinds_.push_back(key.isInteger ? 1 : 0);
  integers_.push_back(key.isInteger ? key.integer : 0);
  // Appended without folding, which MakeSortKey has already done for its text keys.
  if (!key.isInteger) text_ += key.text;
  ends_.push_back(text_.size());
}

void StableSortRows(std::vector<std::uint32_t>& rows, const std::vector<SortKey>& keys, bool ascending) {
  if (rows.size() != keys.size()) return;
  SortKeyColumn column;
  for (const SortKey& key : keys) column.Add(key);
  StableSortRows(rows, column, ascending);
}

void StableSortRows(std::vector<std::uint32_t>& rows, SortKeyColumn& keys, bool ascending) {
  if (rows.size() != keys.size() || rows.size() < 2) return;

  // Integer keys sort before text keys; each kind is sorted on its own.
  const std::uint64_t invert = ascending ? 0 : ~std::uint64_t{0};
  std::vector<Entry>& integers = keys.integerEntries_;
  std::vector<Entry>& texts = keys.textEntries_;
  integers.clear();
  texts.clear();
  const auto integerCount = static_cast<std::size_t>(std::count(keys.kinds_.begin(), keys.kinds_.end(), 1));
  integers.reserve(integerCount);
  texts.reserve(keys.size() - integerCount);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto index = static_cast<std::uint32_t>(i);
    // Flipping the top bit makes signed order match unsigned order: -1 becomes 0x7FFFFFFFFFFFFFFF
    // and 0 becomes 0x8000000000000000. Inverting all bits for a descending sort reverses the
    // order of different keys while equal ones keep theirs, which reversing the finished list
    // would not do.
    if (keys.IsInteger(i)) {
      integers.push_back(
          Entry{(static_cast<std::uint64_t>(keys.integers_[i]) ^ (std::uint64_t{1} << 63)) ^ invert, index});
    } else {
      texts.push_back(Entry{TextPrefix(keys.Text(i)) ^ invert, index});
    }
  }
  RadixSortByPrefix(integers, keys.scratch_);
  RadixSortByPrefix(texts, keys.scratch_);

  // Texts whose first eight bytes agree: their whole texts decide, with
  // the operands swapped when descending so that equal texts keep their
  // order either way.
  const auto textLess = [&keys, ascending](const Entry& a, const Entry& b) {
    const std::string_view ta = keys.Text(a.index);
    const std::string_view tb = keys.Text(b.index);
    return ascending ? ta.compare(tb) < 0 : tb.compare(ta) < 0;
  };
  // Texts of at most eight bytes with the same prefix and length are equal
  // (empty middle names, say): such a run is in order already.
  for (std::size_t begin = 0; begin < texts.size();) {
    const std::size_t length = keys.Text(texts[begin].index).size();
    // Equal length is needed as well as an equal prefix, because zero padding gives "a" and "a"
    // followed by a zero byte the same prefix.
    bool allEqual = length <= 8;
    std::size_t end = begin + 1;
    for (; end < texts.size() && texts[end].prefix == texts[begin].prefix; ++end) {
      allEqual = allEqual && keys.Text(texts[end].index).size() == length;
    }
    if (!allEqual) std::stable_sort(texts.begin() + begin, texts.begin() + end, textLess);
    begin = end;
  }

  // Descending reverses the order of the kinds too, so texts then come before integers.
  const std::vector<Entry>& first = ascending ? integers : texts;
  const std::vector<Entry>& second = ascending ? texts : integers;
  std::vector<std::uint32_t>& sorted = keys.sorted_;
  sorted.clear();
  sorted.reserve(rows.size());
  // The indices refer to the order before the sort, so `rows` has to stay untouched until both
  // loops are done.
  for (const Entry& e : first) sorted.push_back(rows[e.index]);
  for (const Entry& e : second) sorted.push_back(rows[e.index]);
  // The rows' old array becomes the next sort's.
  rows.swap(sorted);
}

}  // namespace zentalo::addressbook
