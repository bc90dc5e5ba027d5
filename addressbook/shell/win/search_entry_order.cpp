#include "addressbook/shell/win/search_entry_order.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>

namespace zentalo::addressbook {

namespace {

// How a sorted list box compares two of its strings.
constexpr DWORD kBoxCompareFlags = NORM_IGNORECASE;

// The text as the box keeps it: ANSI messages reach it converted with the
// system's ANSI code page.
void ToBoxText(const std::string& text, std::wstring& wide) {
  wide.resize(text.size());
  const int length = text.empty() ? 0
                                  : MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                                        wide.data(), static_cast<int>(wide.size()));
  wide.resize(static_cast<std::size_t>(length > 0 ? length : 0));
}

int CompareLikeTheBox(LCID locale, const std::wstring& a, const std::wstring& b) {
  return CompareStringW(locale, kBoxCompareFlags, a.data(), static_cast<int>(a.size()), b.data(),
                        static_cast<int>(b.size()));
}

// The sort keys of every entry back to back. Two sort keys compared byte by
// byte order their texts as CompareString with the same locale and flags
// does, so the expensive comparison runs once per entry instead of
// n log n times.
class SortKeys {
 public:
  bool Build(const std::vector<SearchEntry>& entries, LCID locale) {
    starts_.reserve(entries.size() + 1);
    bytes_.reserve(entries.size() * 128);
    std::wstring wide;
    for (const SearchEntry& entry : entries) {
      ToBoxText(entry.text, wide);
      starts_.push_back(bytes_.size());
      const int needed = LCMapStringW(locale, LCMAP_SORTKEY | kBoxCompareFlags, wide.data(),
                                      static_cast<int>(wide.size()), nullptr, 0);
      if (needed <= 0) return false;
      const std::size_t at = bytes_.size();
      bytes_.resize(at + static_cast<std::size_t>(needed));
      if (LCMapStringW(locale, LCMAP_SORTKEY | kBoxCompareFlags, wide.data(), static_cast<int>(wide.size()),
                       reinterpret_cast<LPWSTR>(bytes_.data() + at), needed) != needed) {
        return false;
      }
    }
    starts_.push_back(bytes_.size());
    return true;
  }
  std::string_view Key(std::uint32_t entry) const {
    return std::string_view(bytes_.data() + starts_[entry], starts_[entry + 1] - starts_[entry]);
  }

 private:
  std::vector<char> bytes_;
  std::vector<std::size_t> starts_;
};

}  // namespace

std::vector<std::uint32_t> SortedListBoxOrder(const std::vector<SearchEntry>& entries, LCID locale) {
  std::vector<std::uint32_t> order(entries.size());
  std::iota(order.begin(), order.end(), 0u);
  {
    SortKeys keys;
    if (keys.Build(entries, locale)) {
      std::stable_sort(order.begin(), order.end(),
                       [&keys](std::uint32_t a, std::uint32_t b) { return keys.Key(a) < keys.Key(b); });
      return order;
    }
  }
  // No keys to be had: sort by the comparison itself, more slowly.
  std::vector<std::wstring> texts(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) ToBoxText(entries[i].text, texts[i]);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return CompareLikeTheBox(locale, texts[a], texts[b]) == CSTR_LESS_THAN;
  });
  return order;
}

}  // namespace zentalo::addressbook
