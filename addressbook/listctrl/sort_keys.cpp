#include "addressbook/listctrl/sort_keys.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// What the sort compares first: the key's kind, then 64 bits that order as
// the key does (an integer with its sign bit flipped, or a text's first
// eight bytes read big-endian). Only texts whose first eight bytes agree
// need their whole text compared.
struct Entry {
  std::uint64_t prefix;
  std::uint32_t index;  // into rows and keys
  bool isInteger;
};

std::uint64_t TextPrefix(const std::string& text) {
  unsigned char bytes[8] = {};
  std::memcpy(bytes, text.data(), std::min<std::size_t>(text.size(), 8));
  std::uint64_t prefix = 0;
  for (unsigned char b : bytes) prefix = (prefix << 8) | b;
  return prefix;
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
    if (value < (LLONG_MIN + digit) / 10) {
      value = LLONG_MIN;
      continue;
    }
    value = value * 10 - digit;
  }
  if (negative) return value;
  return value == LLONG_MIN ? LLONG_MAX : -value;
}

bool operator<(const SortKey& a, const SortKey& b) {
  if (a.isInteger != b.isInteger) return a.isInteger;
  if (a.isInteger) return a.integer < b.integer;
  return a.text < b.text;
}

SortKey MakeSortKey(std::string_view cellText, bool valueColumn, bool numericColumn) {
  SortKey key;
  if (valueColumn) {
    std::string digits;
    digits.reserve(cellText.size());
    for (char c : cellText) {
      if (c != '.') digits.push_back(c);
    }
    key.isInteger = true;
    key.integer = IntegerValueOf(digits);
  } else if (numericColumn) {
    key.isInteger = true;
    key.integer = IntegerValueOf(cellText);
  } else {
    key.text.assign(cellText.data(), cellText.size());
    for (char& c : key.text) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return key;
}

void StableSortRows(std::vector<std::uint32_t>& rows, const std::vector<SortKey>& keys, bool ascending) {
  if (rows.size() != keys.size() || rows.size() < 2) return;

  std::vector<Entry> entries(rows.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const SortKey& key = keys[i];
    const std::uint64_t prefix = key.isInteger
                                     ? static_cast<std::uint64_t>(key.integer) ^ (std::uint64_t{1} << 63)
                                     : TextPrefix(key.text);
    entries[i] = Entry{prefix, static_cast<std::uint32_t>(i), key.isInteger};
  }

  const auto less = [&keys](const Entry& a, const Entry& b) {
    if (a.isInteger != b.isInteger) return a.isInteger;
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    if (a.isInteger) return false;
    const std::string& ta = keys[a.index].text;
    const std::string& tb = keys[b.index].text;
    if (ta.size() <= 8 && tb.size() <= 8) return ta.size() < tb.size();
    return ta.compare(tb) < 0;
  };
  // Descending with the operands swapped: equal keys still keep their order.
  if (ascending) {
    std::stable_sort(entries.begin(), entries.end(), less);
  } else {
    std::stable_sort(entries.begin(), entries.end(),
                     [&less](const Entry& a, const Entry& b) { return less(b, a); });
  }

  std::vector<std::uint32_t> sorted(rows.size());
  for (std::size_t i = 0; i < entries.size(); ++i) sorted[i] = rows[entries[i].index];
  rows.swap(sorted);
}
