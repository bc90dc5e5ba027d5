#include "addressbook/shell/collated_order.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>

namespace zentalo::addressbook {

namespace {

int Sign(int order) { return (order > 0) - (order < 0); }

std::uint64_t HeadOf(std::string_view key) {
  std::uint64_t head = 0;
  for (std::size_t b = 0; b < 8; ++b) head = head << 8 | (b < key.size() ? static_cast<unsigned char>(key[b]) : 0u);
  return head;
}

// Two keys compared byte by byte: -1, 0 or 1. A loop of its own, eight
// bytes at a time: the C library's memcmp is slow under Wine.
int CompareBytes(std::string_view x, std::string_view y) {
  const std::size_t common = std::min(x.size(), y.size());
  std::size_t at = 0;
  for (; at + 8 <= common; at += 8) {
    std::uint64_t a;
    std::uint64_t b;
    std::memcpy(&a, x.data() + at, sizeof a);
    std::memcpy(&b, y.data() + at, sizeof b);
    if (a != b) break;
  }
  for (; at < common; ++at) {
    if (x[at] != y[at]) return static_cast<unsigned char>(x[at]) < static_cast<unsigned char>(y[at]) ? -1 : 1;
  }
  return x.size() == y.size() ? 0 : x.size() < y.size() ? -1 : 1;
}

void Prefetch(std::string_view text) {
#if defined(__GNUC__)
  if (!text.empty()) __builtin_prefetch(text.data());
#else
  (void)text;
#endif
}

// Sorts `entries` (built entries in the order built) by their whole keys,
// equal keys in the order built.
void SortByWholeKeys(const SearchEntryList& built, const SortKeySource& keys, std::vector<std::uint32_t>& entries) {
  const std::size_t count = entries.size();
  std::string block;
  std::vector<std::size_t> starts;
  block.reserve(count * 160);
  starts.reserve(count + 1);
  for (const std::uint32_t entry : entries) {
    starts.push_back(block.size());
    keys.AppendSortKey(built.BuiltText(entry), block);
  }
  starts.push_back(block.size());
  const auto keyAt = [&](std::size_t i) { return std::string_view(block).substr(starts[i], starts[i + 1] - starts[i]); };

  // The first eight bytes of each key as one number settle most comparisons.
  struct Item {
    std::uint64_t head;
    std::uint32_t position;
  };
  std::vector<Item> items(count);
  for (std::size_t i = 0; i < count; ++i) items[i] = Item{HeadOf(keyAt(i)), static_cast<std::uint32_t>(i)};
  std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    if (a.head != b.head) return a.head < b.head;
    const int order = CompareBytes(keyAt(a.position), keyAt(b.position));
    return order != 0 ? order < 0 : a.position < b.position;
  });
  std::vector<std::uint32_t> sorted(count);
  for (std::size_t i = 0; i < count; ++i) sorted[i] = entries[items[i].position];
  entries = std::move(sorted);
}

// Entries of the same primary key (case twins, twins that differ in a
// hyphen) put in order by their whole keys, made once per text; entries
// of one key stay in the order they came in.
void OrderTieByWholeKeys(const SearchEntryList& built, const PrimaryTie& tie, const SortKeySource& keys,
                         std::vector<std::uint32_t>& order) {
  std::map<std::string_view, std::string> made;
  for (std::uint32_t at = tie.first; at < tie.last; ++at) {
    const std::string_view text = built.BuiltText(order[at]);
    auto [key, added] = made.try_emplace(text);
    if (added) keys.AppendSortKey(text, key->second);
  }
  std::stable_sort(order.begin() + tie.first, order.begin() + tie.last, [&](std::uint32_t a, std::uint32_t b) {
    return made.find(built.BuiltText(a))->second < made.find(built.BuiltText(b))->second;
  });
}

}  // namespace

void CollatedSorter::SortOutside(const SearchEntryList& built, const PrimaryTables& tables, const SortKeySource& keys) {
  const std::size_t count = outside_.size();
  outsideKeys_.clear();
  outsideStarts_.clear();
  for (const std::uint32_t entry : outside_) {
    outsideStarts_.push_back(static_cast<std::uint32_t>(outsideKeys_.size()));
    pieces_.Append(built.BuiltText(entry), tables.raw, keys, outsideKeys_);
  }
  outsideStarts_.push_back(static_cast<std::uint32_t>(outsideKeys_.size()));
  pieces_.EndRound();
  const auto keyOf = [&](std::uint32_t slot) {
    return std::string_view(outsideKeys_.data() + outsideStarts_[slot], outsideStarts_[slot + 1] - outsideStarts_[slot]);
  };
  outsideItems_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    outsideItems_[i] = OutsideItem{HeadOf(keyOf(static_cast<std::uint32_t>(i))), static_cast<std::uint32_t>(i)};
  }
  // outside_ is in the order built: so are the slots.
  std::sort(outsideItems_.begin(), outsideItems_.end(), [&](const OutsideItem& a, const OutsideItem& b) {
    if (a.head != b.head) return a.head < b.head;
    const int order = CompareBytes(keyOf(a.slot), keyOf(b.slot));
    return order != 0 ? order < 0 : a.slot < b.slot;
  });
  merged_.resize(count);
  outsideKey_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    merged_[i] = outside_[outsideItems_[i].slot];
    outsideKey_[i] = outsideItems_[i].slot;
  }
  outside_.swap(merged_);
  // Entries of one primary key and different texts: their whole keys decide.
  for (std::size_t first = 0; first < count;) {
    std::size_t last = first + 1;
    bool sameText = true;
    for (; last < count && outsideItems_[last].head == outsideItems_[first].head &&
           CompareBytes(OutsideKey(last), OutsideKey(first)) == 0;
         ++last) {
      sameText = sameText && built.BuiltText(outside_[last]) == built.BuiltText(outside_[first]);
    }
    if (!sameText) {
      OrderTieByWholeKeys(built, PrimaryTie{static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last)}, keys,
                          outside_);
    }
    first = last;
  }
}

void CollatedSorter::Sort(const SearchEntryList& built, const PrimaryTables* tables, const SortKeySource& keys,
                          std::vector<std::uint32_t>& order) {
  if (tables == nullptr) {
    order.resize(built.BuiltCount());
    std::iota(order.begin(), order.end(), 0u);
    SortByWholeKeys(built, keys, order);
    return;
  }
  primary_.Sort(built, tables->ranked, order, ties_, outside_);
  for (const PrimaryTie& tie : ties_) OrderTieByWholeKeys(built, tie, keys, order);
  if (outside_.empty()) return;
  SortOutside(built, *tables, keys);

  // Both in order; whole keys are made only where a covered entry's
  // primary key equals that of the other entry.
  std::string coveredKey;
  std::uint32_t coveredKeyOf = 0xFFFFFFFFu;
  std::string otherKey;
  std::size_t otherKeyOf = ~std::size_t{0};
  const auto outsideFirst = [&](std::uint32_t covered, std::size_t other) {
    const std::string_view text = built.BuiltText(covered);
    int side = tables->raw.CompareKey(text, OutsideKey(other));
    if (side == 0) {
      if (coveredKeyOf != covered) {
        coveredKey.clear();
        keys.AppendSortKey(text, coveredKey);
        coveredKeyOf = covered;
      }
      if (otherKeyOf != other) {
        otherKey.clear();
        keys.AppendSortKey(built.BuiltText(outside_[other]), otherKey);
        otherKeyOf = other;
      }
      side = Sign(std::string_view(coveredKey).compare(otherKey));
    }
    return side != 0 ? side > 0 : outside_[other] < covered;
  };
  merged_.clear();
  merged_.reserve(order.size() + outside_.size());
  // The covered texts, and the others' keys, lie all over their blocks:
  // asked for ahead, they come in while the ones before are weighed.
  constexpr std::size_t kAhead = 16;
  std::size_t other = 0;
  for (std::size_t at = 0; at < order.size(); ++at) {
    if (at + kAhead < order.size()) Prefetch(built.BuiltText(order[at + kAhead]));
    const std::uint32_t covered = order[at];
    while (other < outside_.size() && outsideFirst(covered, other)) {
      merged_.push_back(outside_[other++]);
      if (other + kAhead < outside_.size()) Prefetch(OutsideKey(other + kAhead));
    }
    merged_.push_back(covered);
  }
  merged_.insert(merged_.end(), outside_.begin() + static_cast<std::ptrdiff_t>(other), outside_.end());
  order.swap(merged_);
}

}  // namespace zentalo::addressbook
