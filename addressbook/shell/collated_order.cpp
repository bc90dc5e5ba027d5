#include "addressbook/shell/collated_order.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace zentalo::addressbook {

namespace {

// Whole keys of some entries back to back, each made once instead of in
// every comparison.
struct MadeKeys {
  std::string block;
  std::vector<std::size_t> starts;  // one per entry, and the end
  std::string_view At(std::size_t i) const {
    return std::string_view(block).substr(starts[i], starts[i + 1] - starts[i]);
  }
};

int Sign(int order) { return (order > 0) - (order < 0); }

// Sorts `entries` (built entries in the order built) by their whole keys,
// equal keys in the order built; `made` holds their keys in the new order.
void SortByWholeKeys(const SearchEntryList& built, const SortKeySource& keys, std::vector<std::uint32_t>& entries,
                     MadeKeys& made) {
  const std::size_t count = entries.size();
  MadeKeys unsorted;
  unsorted.block.reserve(count * 160);
  unsorted.starts.reserve(count + 1);
  for (const std::uint32_t entry : entries) {
    unsorted.starts.push_back(unsorted.block.size());
    keys.AppendSortKey(built.BuiltText(entry), unsorted.block);
  }
  unsorted.starts.push_back(unsorted.block.size());

  // The first eight bytes of each key as one number settle most comparisons.
  struct Item {
    std::uint64_t head;
    std::uint32_t position;
  };
  std::vector<Item> items(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view k = unsorted.At(i);
    std::uint64_t head = 0;
    for (std::size_t b = 0; b < 8; ++b) head = head << 8 | (b < k.size() ? static_cast<unsigned char>(k[b]) : 0u);
    items[i] = Item{head, static_cast<std::uint32_t>(i)};
  }
  std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    if (a.head != b.head) return a.head < b.head;
    const std::string_view x = unsorted.At(a.position);
    const std::string_view y = unsorted.At(b.position);
    const int order = x.substr(std::min<std::size_t>(8, x.size())).compare(y.substr(std::min<std::size_t>(8, y.size())));
    return order != 0 ? order < 0 : a.position < b.position;
  });
  std::vector<std::uint32_t> sorted(count);
  made.block.clear();
  made.block.reserve(unsorted.block.size());
  made.starts.clear();
  for (std::size_t i = 0; i < count; ++i) {
    sorted[i] = entries[items[i].position];
    made.starts.push_back(made.block.size());
    made.block += unsorted.At(items[i].position);
  }
  made.starts.push_back(made.block.size());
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

void CollatedSorter::Sort(const SearchEntryList& built, const PrimaryTables* tables, const SortKeySource& keys,
                          std::vector<std::uint32_t>& order) {
  MadeKeys made;
  if (tables == nullptr) {
    order.resize(built.BuiltCount());
    std::iota(order.begin(), order.end(), 0u);
    SortByWholeKeys(built, keys, order, made);
    return;
  }
  primary_.Sort(built, tables->ranked, order, ties_, outside_);
  for (const PrimaryTie& tie : ties_) OrderTieByWholeKeys(built, tie, keys, order);
  if (outside_.empty()) return;
  SortByWholeKeys(built, keys, outside_, made);

  // Both in order; a covered entry's whole key is made only when its
  // primary key equals that of the other entry.
  std::string coveredKey;
  std::uint32_t coveredKeyOf = 0xFFFFFFFFu;
  const auto outsideFirst = [&](std::uint32_t covered, std::size_t other) {
    const std::string_view text = built.BuiltText(covered);
    const std::string_view whole = made.At(other);
    int side = tables->raw.CompareKey(text, whole.substr(0, std::min(whole.size(), whole.find(kLevelSeparator))));
    if (side == 0) {
      if (coveredKeyOf != covered) {
        coveredKey.clear();
        keys.AppendSortKey(text, coveredKey);
        coveredKeyOf = covered;
      }
      side = Sign(std::string_view(coveredKey).compare(whole));
    }
    return side != 0 ? side > 0 : outside_[other] < covered;
  };
  merged_.clear();
  merged_.reserve(order.size() + outside_.size());
  std::size_t other = 0;
  for (const std::uint32_t covered : order) {
    while (other < outside_.size() && outsideFirst(covered, other)) merged_.push_back(outside_[other++]);
    merged_.push_back(covered);
  }
  merged_.insert(merged_.end(), outside_.begin() + static_cast<std::ptrdiff_t>(other), outside_.end());
  order.swap(merged_);
}

}  // namespace zentalo::addressbook
