#include "addressbook/listctrl/sort_keys.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

namespace zentalo::addressbook {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A row's place in the sort: 64 bits that order as its key does (an integer
// with its sign bit flipped, or a text's first eight bytes read big-endian;
// all bits inverted for a descending sort). Only texts whose first eight
// bytes agree need their whole texts compared.
struct Entry {
  std::uint64_t prefix;
  std::uint32_t index;  // into rows and keys
};

std::uint64_t TextPrefix(const std::string& text) {
  unsigned char bytes[8] = {};
  std::memcpy(bytes, text.data(), std::min<std::size_t>(text.size(), 8));
  std::uint64_t prefix = 0;
  for (unsigned char b : bytes) prefix = (prefix << 8) | b;
  return prefix;
}

// Stable least-significant-byte radix sort by prefix: eight passes at most,
// fewer when a byte is the same in every entry.
void RadixSortByPrefix(std::vector<Entry>& entries) {
  const std::size_t n = entries.size();
  if (n < 2) return;
  std::vector<std::array<std::uint32_t, 256>> counts(8);
  for (auto& count : counts) count.fill(0);
  for (const Entry& e : entries) {
    for (int b = 0; b < 8; ++b) ++counts[static_cast<std::size_t>(b)][(e.prefix >> (8 * b)) & 0xFF];
  }
  std::vector<Entry> scratch(n);
  Entry* from = entries.data();
  Entry* to = scratch.data();
  for (int b = 0; b < 8; ++b) {
    std::array<std::uint32_t, 256>& count = counts[static_cast<std::size_t>(b)];
    if (count[(from[0].prefix >> (8 * b)) & 0xFF] == n) continue;
    std::uint32_t offset = 0;
    for (std::uint32_t& c : count) {
      const std::uint32_t size = c;
      c = offset;
      offset += size;
    }
    for (std::size_t i = 0; i < n; ++i) to[count[(from[i].prefix >> (8 * b)) & 0xFF]++] = from[i];
    std::swap(from, to);
  }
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

  // Integer keys sort before text keys; each kind is sorted on its own.
  const std::uint64_t invert = ascending ? 0 : ~std::uint64_t{0};
  std::vector<Entry> integers;
  std::vector<Entry> texts;
  const auto integerCount = static_cast<std::size_t>(
      std::count_if(keys.begin(), keys.end(), [](const SortKey& key) { return key.isInteger; }));
  integers.reserve(integerCount);
  texts.reserve(keys.size() - integerCount);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const SortKey& key = keys[i];
    const auto index = static_cast<std::uint32_t>(i);
    if (key.isInteger) {
      integers.push_back(Entry{(static_cast<std::uint64_t>(key.integer) ^ (std::uint64_t{1} << 63)) ^ invert, index});
    } else {
      texts.push_back(Entry{TextPrefix(key.text) ^ invert, index});
    }
  }
  RadixSortByPrefix(integers);
  RadixSortByPrefix(texts);

  // Texts whose first eight bytes agree: their whole texts decide, with
  // the operands swapped when descending so that equal texts keep their
  // order either way.
  const auto textLess = [&keys, ascending](const Entry& a, const Entry& b) {
    const std::string& ta = keys[a.index].text;
    const std::string& tb = keys[b.index].text;
    return ascending ? ta.compare(tb) < 0 : tb.compare(ta) < 0;
  };
  // Texts of at most eight bytes with the same prefix and length are equal
  // (empty middle names, say): such a run is in order already.
  for (std::size_t begin = 0; begin < texts.size();) {
    const std::size_t length = keys[texts[begin].index].text.size();
    bool allEqual = length <= 8;
    std::size_t end = begin + 1;
    for (; end < texts.size() && texts[end].prefix == texts[begin].prefix; ++end) {
      allEqual = allEqual && keys[texts[end].index].text.size() == length;
    }
    if (!allEqual) std::stable_sort(texts.begin() + begin, texts.begin() + end, textLess);
    begin = end;
  }

  const std::vector<Entry>& first = ascending ? integers : texts;
  const std::vector<Entry>& second = ascending ? texts : integers;
  std::vector<std::uint32_t> sorted;
  sorted.reserve(rows.size());
  for (const Entry& e : first) sorted.push_back(rows[e.index]);
  for (const Entry& e : second) sorted.push_back(rows[e.index]);
  rows.swap(sorted);
}

}  // namespace zentalo::addressbook
