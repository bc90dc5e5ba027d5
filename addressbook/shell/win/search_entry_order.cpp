#include "addressbook/shell/win/search_entry_order.h"

#include <algorithm>
#include <map>
#include <cstdio>

namespace zentalo::addressbook {

namespace {

// How a sorted list box compares two of its strings.
constexpr DWORD kBoxCompareFlags = NORM_IGNORECASE;
// A sort key's levels are parted by this byte; the first is the primary.
constexpr char kLevelSeparator = 0x01;

// The text as the box keeps it: ANSI messages reach it converted with the
// system's ANSI code page.
void ToBoxText(std::string_view text, std::wstring& wide) {
  wide.resize(text.size());
  const int length = text.empty() ? 0
                                  : MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                                        wide.data(), static_cast<int>(wide.size()));
  wide.resize(static_cast<std::size_t>(length > 0 ? length : 0));
}

// The system's sort key of `wide`, appended to `key` without its end mark.
void AppendSystemKey(LCID locale, const std::wstring& wide, std::string& key) {
  const int needed =
      LCMapStringW(locale, LCMAP_SORTKEY | kBoxCompareFlags, wide.data(), static_cast<int>(wide.size()), nullptr, 0);
  if (needed <= 0) return;
  const std::size_t at = key.size();
  key.resize(at + static_cast<std::size_t>(needed));
  const int written = LCMapStringW(locale, LCMAP_SORTKEY | kBoxCompareFlags, wide.data(),
                                   static_cast<int>(wide.size()), reinterpret_cast<LPWSTR>(key.data() + at), needed);
  key.resize(at + static_cast<std::size_t>(written > 0 ? written - 1 : 0));
}

std::string SystemPrimaryKey(LCID locale, const std::wstring& wide) {
  std::string key;
  AppendSystemKey(locale, wide, key);
  const std::size_t end = key.find(kLevelSeparator);
  if (end != std::string::npos) key.resize(end);
  return key;
}

}  // namespace

ListBoxCollation::ListBoxCollation(LCID locale) : locale_(locale) {
  CPINFO codePage{};
  if (!GetCPInfo(CP_ACP, &codePage) || codePage.MaxCharSize != 1) return;
  std::wstring wide;
  for (int c = 1; c < 256; ++c) {
    ToBoxText(std::string(1, static_cast<char>(c)), wide);
    primary_[static_cast<std::size_t>(c)] = SystemPrimaryKey(locale, wide);
  }
  // The table stands for whole texts only where no two letters sort as one.
  std::string letters;
  for (int c = 1; c < 256; ++c) {
    // A letter of the code page: its character is one.
    ToBoxText(std::string(1, static_cast<char>(c)), wide);
    if (wide.size() == 1 && IsCharAlphaW(wide[0])) letters += static_cast<char>(c);
  }
  for (const char a : letters) {
    for (const char b : letters) {
      ToBoxText(std::string{a, b}, wide);
      const std::string joined = primary_[static_cast<unsigned char>(a)] + primary_[static_cast<unsigned char>(b)];
      if (SystemPrimaryKey(locale, wide) != joined) return;
    }
  }
  fromTable_ = RankWeights();
}

bool ListBoxCollation::RankWeights() {
  // Weights of two bytes each (a script and a weight within it) compare as
  // their ranks do; fewer bytes make a shorter key and a faster sort.
  std::vector<std::string> weights;
  for (const std::string& primary : primary_) {
    if (primary.size() % 2 != 0) return false;
    for (std::size_t at = 0; at < primary.size(); at += 2) weights.push_back(primary.substr(at, 2));
  }
  std::sort(weights.begin(), weights.end());
  weights.erase(std::unique(weights.begin(), weights.end()), weights.end());
  if (weights.size() > 250) return false;
  for (std::string& primary : primary_) {
    std::string ranked;
    for (std::size_t at = 0; at < primary.size(); at += 2) {
      const auto rank = std::lower_bound(weights.begin(), weights.end(), primary.substr(at, 2)) - weights.begin();
      ranked += static_cast<char>(2 + rank);
    }
    primary = std::move(ranked);
  }
  return weights_.Assign(primary_);
}

void ListBoxCollation::AppendPrimaryKey(std::string_view text, std::string& key) const {
  if (fromTable_) {
    weights_.AppendKey(text, key);
    return;
  }
  std::wstring wide;
  ToBoxText(text, wide);
  key += SystemPrimaryKey(locale_, wide);
}

std::string ListBoxCollation::PrimaryKey(std::string_view text) const {
  std::string key;
  AppendPrimaryKey(text, key);
  return key;
}

void ListBoxCollation::AppendSortKey(std::string_view text, std::string& key) const {
  std::wstring wide;
  ToBoxText(text, wide);
  AppendSystemKey(locale_, wide, key);
}

bool ListBoxCollation::BeginsWith(std::string_view text, std::string_view prefix) const {
  std::wstring wideText;
  std::wstring widePrefix;
  ToBoxText(prefix, widePrefix);
  // Enough of the text for the prefix's characters.
  ToBoxText(text.substr(0, std::min(text.size(), prefix.size())), wideText);
  if (wideText.size() < widePrefix.size()) return false;
  // The box's search folds the case of the letters A to Z only: "\xE9" does
  // not find "\xC9".
  const auto fold = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
  for (std::size_t i = 0; i < widePrefix.size(); ++i) {
    if (fold(wideText[i]) != fold(widePrefix[i])) return false;
  }
  return true;
}

namespace {

// The order of the built entries by their whole system sort keys: where
// the table cannot stand for the locale.
std::vector<std::uint32_t> OrderBySystemKeys(const SearchEntryList& built, const ListBoxCollation& collation) {
  // Keys back to back, each made once instead of in every comparison.
  const std::size_t count = built.BuiltCount();
  std::string keys;
  std::vector<std::size_t> starts;
  starts.reserve(count + 1);
  keys.reserve(count * 160);
  for (std::size_t i = 0; i < count; ++i) {
    starts.push_back(keys.size());
    collation.AppendSortKey(built.BuiltText(i), keys);
  }
  starts.push_back(keys.size());
  const auto key = [&](std::uint32_t i) { return std::string_view(keys).substr(starts[i], starts[i + 1] - starts[i]); };

  // The first eight bytes of each key as one number settle most
  // comparisons; equal keys keep the order they came in.
  struct Item {
    std::uint64_t head;
    std::uint32_t index;
  };
  std::vector<Item> items(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view k = key(static_cast<std::uint32_t>(i));
    std::uint64_t head = 0;
    for (std::size_t b = 0; b < 8; ++b) head = head << 8 | (b < k.size() ? static_cast<unsigned char>(k[b]) : 0u);
    items[i] = Item{head, static_cast<std::uint32_t>(i)};
  }
  std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    if (a.head != b.head) return a.head < b.head;
    const std::string_view x = key(a.index);
    const std::string_view y = key(b.index);
    const int order = x.substr(std::min<std::size_t>(8, x.size())).compare(y.substr(std::min<std::size_t>(8, y.size())));
    return order != 0 ? order < 0 : a.index < b.index;
  });
  std::vector<std::uint32_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = items[i].index;
  return order;
}

// Entries of the same primary key (case twins, twins that differ in a
// hyphen or an accent) put in order by their whole sort keys, asked of the
// system once per text; entries of one key stay in the order they came in.
void OrderTieBySystemKeys(const SearchEntryList& built, const PrimaryTie& tie, const ListBoxCollation& collation,
                          std::vector<std::uint32_t>& order) {
  std::map<std::string_view, std::string> keys;
  for (std::uint32_t at = tie.first; at < tie.last; ++at) {
    const std::string_view text = built.BuiltText(order[at]);
    auto [key, added] = keys.try_emplace(text);
    if (added) collation.AppendSortKey(text, key->second);
  }
  std::stable_sort(order.begin() + tie.first, order.begin() + tie.last, [&](std::uint32_t a, std::uint32_t b) {
    return keys.find(built.BuiltText(a))->second < keys.find(built.BuiltText(b))->second;
  });
}

}  // namespace

void ListBoxSorter::Sort(const SearchEntryList& built, const ListBoxCollation& collation,
                         std::vector<std::uint32_t>& order) {
  if (!collation.FromTable()) {
    order = OrderBySystemKeys(built, collation);
    return;
  }
  primary_.Sort(built, collation.Weights(), order, ties_);
  for (const PrimaryTie& tie : ties_) OrderTieBySystemKeys(built, tie, collation, order);
}

std::vector<std::uint32_t> SortedListBoxOrder(const SearchEntryList& built, const ListBoxCollation& collation) {
  std::vector<std::uint32_t> order;
  ListBoxSorter().Sort(built, collation, order);
  return order;
}

std::vector<std::uint32_t> SortedListBoxOrder(const std::vector<SearchEntry>& entries, LCID locale) {
  SearchEntryList built;
  built.Assign(entries, {});
  return SortedListBoxOrder(built, ListBoxCollation(locale));
}

void InsertInListBoxOrder(SearchEntryList& list, std::size_t firstBuilt, const ListBoxCollation& collation) {
  // The whole sort key orders as the primary key with the whole key for
  // ties does; entries of equal keys stand in the order they were built,
  // which is contact order, and within one contact the order of its build.
  std::string newKey;
  std::string otherKey;
  for (std::size_t built = firstBuilt; built < list.BuiltCount(); ++built) {
    newKey.clear();
    collation.AppendSortKey(list.BuiltText(built), newKey);
    const std::uint32_t contact = list.BuiltContact(built);
    const auto before = [&](int entry) {
      // Whether `entry` stands before the new one.
      otherKey.clear();
      collation.AppendSortKey(list.Text(entry), otherKey);
      const int order = otherKey.compare(newKey);
      if (order != 0) return order < 0;
      const std::uint32_t otherBuilt = list.BuiltAt(entry);
      const std::uint32_t otherContact = list.BuiltContact(otherBuilt);
      return otherContact != contact ? otherContact < contact : otherBuilt < built;
    };
    int low = 0;
    int high = list.Count();
    while (low < high) {
      const int middle = low + (high - low) / 2;
      if (before(middle)) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    list.InsertInOrder(low, static_cast<std::uint32_t>(built));
  }
}

}  // namespace zentalo::addressbook
