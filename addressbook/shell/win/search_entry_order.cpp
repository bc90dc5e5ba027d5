#include "addressbook/shell/win/search_entry_order.h"

#include <algorithm>

#include "platform/text_edge.h"

namespace zentalo::addressbook {

namespace {

// How a sorted list box compares two of its strings.
constexpr DWORD kBoxCompareFlags = NORM_IGNORECASE;

// The text as the box keeps it: UTF-16.
std::wstring ToBoxText(std::string_view text) { return platform::Widen(text); }

// The system's sort key of `wide`, appended to `key` without its end mark.
// Asked once into room that holds most keys, and asked for its size only
// when it does not fit: text beyond ASCII has every key from the system.
void AppendSystemKey(LCID locale, const std::wstring& wide, std::string& key) {
  const std::size_t at = key.size();
  const std::size_t room = wide.size() * 8 + 16;
  key.resize(at + room);
  int written = LCMapStringW(locale, LCMAP_SORTKEY | kBoxCompareFlags, wide.data(), static_cast<int>(wide.size()),
                             reinterpret_cast<LPWSTR>(key.data() + at), static_cast<int>(room));
  if (written <= 0) {
    const int needed =
        LCMapStringW(locale, LCMAP_SORTKEY | kBoxCompareFlags, wide.data(), static_cast<int>(wide.size()), nullptr, 0);
    key.resize(at + static_cast<std::size_t>(needed > 0 ? needed : 0));
    written = needed <= 0 ? 0
                          : LCMapStringW(locale, LCMAP_SORTKEY | kBoxCompareFlags, wide.data(),
                                         static_cast<int>(wide.size()), reinterpret_cast<LPWSTR>(key.data() + at), needed);
  }
  key.resize(at + static_cast<std::size_t>(written > 0 ? written - 1 : 0));
}

std::string SystemPrimaryKey(LCID locale, const std::wstring& wide) {
  std::string key;
  AppendSystemKey(locale, wide, key);
  const std::size_t end = key.find(kLevelSeparator);
  if (end != std::string::npos) key.resize(end);
  return key;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

ListBoxCollation::ListBoxCollation(LCID locale) : locale_(locale) {
  std::array<std::string, 256> primary;
  for (int c = 1; c < 0x80; ++c) {
    primary[static_cast<std::size_t>(c)] = SystemPrimaryKey(locale, std::wstring(1, static_cast<wchar_t>(c)));
  }
  // The table stands for whole texts only where no two letters sort as one.
  for (int a = 1; a < 0x80; ++a) {
    if (!IsAsciiLetter(static_cast<char>(a))) continue;
    for (int b = 1; b < 0x80; ++b) {
      if (!IsAsciiLetter(static_cast<char>(b))) continue;
      const std::string joined = primary[static_cast<std::size_t>(a)] + primary[static_cast<std::size_t>(b)];
      if (SystemPrimaryKey(locale, std::wstring{static_cast<wchar_t>(a), static_cast<wchar_t>(b)}) != joined) return;
    }
  }
  fromTable_ = tables_.raw.Assign(primary) && RankWeights(primary);
}

bool ListBoxCollation::RankWeights(const std::array<std::string, 256>& primary) {
  // Weights of two bytes each (a script and a weight within it) compare as
  // their ranks do; fewer bytes make a shorter key and a faster sort.
  std::vector<std::string> weights;
  for (const std::string& character : primary) {
    if (character.size() % 2 != 0) return false;
    for (std::size_t at = 0; at < character.size(); at += 2) weights.push_back(character.substr(at, 2));
  }
  std::sort(weights.begin(), weights.end());
  weights.erase(std::unique(weights.begin(), weights.end()), weights.end());
  if (weights.size() > 250) return false;
  std::array<std::string, 256> ranked;
  for (std::size_t c = 0; c < primary.size(); ++c) {
    for (std::size_t at = 0; at < primary[c].size(); at += 2) {
      const auto rank = std::lower_bound(weights.begin(), weights.end(), primary[c].substr(at, 2)) - weights.begin();
      ranked[c] += static_cast<char>(2 + rank);
    }
  }
  return tables_.ranked.Assign(ranked);
}

std::string ListBoxCollation::PrimaryKey(std::string_view text) const {
  std::string key;
  if (fromTable_ && BytePrimaryWeights::Covers(text)) {
    tables_.raw.AppendKey(text, key);
    return key;
  }
  return SystemPrimaryKey(locale_, ToBoxText(text));
}

void ListBoxCollation::AppendSortKey(std::string_view text, std::string& key) const {
  AppendSystemKey(locale_, ToBoxText(text), key);
}

bool ListBoxCollation::BeginsWith(std::string_view text, std::string_view prefix) const {
  const std::wstring widePrefix = ToBoxText(prefix);
  // Enough of the text for the prefix's characters: the case folded below
  // keeps every character's length.
  const std::wstring wideText = ToBoxText(text.substr(0, std::min(text.size(), prefix.size())));
  if (wideText.size() < widePrefix.size()) return false;
  // The box's search folds the case of the letters A to Z only: "\u00E9"
  // does not find "\u00C9".
  const auto fold = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
  for (std::size_t i = 0; i < widePrefix.size(); ++i) {
    if (fold(wideText[i]) != fold(widePrefix[i])) return false;
  }
  return true;
}

void ListBoxSorter::Sort(const SearchEntryList& built, const ListBoxCollation& collation,
                         std::vector<std::uint32_t>& order) {
  sorter_.Sort(built, collation.Tables(), collation, order);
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
  // ties does, and the primary key of ASCII text comes from a table: the
  // system is asked for whole keys only where primary keys tie. Entries of
  // equal keys stand in the order they were built, which is contact order,
  // and within one contact the order of its build.
  struct Added {
    std::uint32_t built;
    std::string primary;
    std::string whole;
  };
  std::vector<Added> added;
  for (std::size_t built = firstBuilt; built < list.BuiltCount(); ++built) {
    Added entry{static_cast<std::uint32_t>(built), collation.PrimaryKey(list.BuiltText(built)), std::string()};
    collation.AppendSortKey(list.BuiltText(built), entry.whole);
    added.push_back(std::move(entry));
  }
  const auto builtBefore = [&](std::uint32_t a, std::uint32_t b) {
    const std::uint32_t contactA = list.BuiltContact(a);
    const std::uint32_t contactB = list.BuiltContact(b);
    return contactA != contactB ? contactA < contactB : a < b;
  };
  std::sort(added.begin(), added.end(), [&](const Added& a, const Added& b) {
    const int order = a.whole.compare(b.whole);
    return order != 0 ? order < 0 : builtBefore(a.built, b.built);
  });

  std::string otherKey;
  const auto standsBefore = [&](int entry, const Added& next) {
    // Whether the list's `entry` stands before the new one.
    const std::string_view text = list.Text(entry);
    const int primary = collation.PrimaryKey(text).compare(next.primary);
    if (primary != 0) return primary < 0;
    otherKey.clear();
    collation.AppendSortKey(text, otherKey);
    const int order = otherKey.compare(next.whole);
    return order != 0 ? order < 0 : builtBefore(list.BuiltAt(entry), next.built);
  };
  // The new entries in order, each found from where the one before went:
  // by doubling steps, then halving, so that many new entries cost little
  // more than their number of comparisons.
  std::vector<std::uint32_t> merged;
  merged.reserve(static_cast<std::size_t>(list.Count()) + added.size());
  const int count = list.Count();
  int from = 0;
  for (const Added& next : added) {
    int step = 1;
    int low = from;
    int high = from;
    while (high < count && standsBefore(high, next)) {
      low = high + 1;
      high = std::min(count, from + step);
      step *= 2;
    }
    while (low < high) {
      const int middle = low + (high - low) / 2;
      if (standsBefore(middle, next)) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    for (int entry = from; entry < low; ++entry) merged.push_back(list.BuiltAt(entry));
    merged.push_back(next.built);
    from = low;
  }
  for (int entry = from; entry < count; ++entry) merged.push_back(list.BuiltAt(entry));
  list.SetOrder(std::move(merged));
}

}  // namespace zentalo::addressbook
