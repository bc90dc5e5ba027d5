#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/shell/piece_primary_keys.h"
#include "addressbook/shell/primary_key_order.h"
#include "addressbook/shell/search_entry_list.h"

namespace zentalo::addressbook {

// A sort key's levels are parted by this byte; the first is the primary.
inline constexpr char kLevelSeparator = 0x01;

// A collation's whole sort keys, which order texts byte by byte: the
// primary weights (no byte of them is kLevelSeparator or 0),
// kLevelSeparator, then the finer levels.
class SortKeySource {
 public:
  virtual ~SortKeySource() = default;
  virtual void AppendSortKey(std::string_view text, std::string& key) const = 0;
};

// The collation's primary weights of the texts that BytePrimaryWeights
// covers, twice: `raw` as the whole keys write them, `ranked` with each
// weight a byte that orders as it does (a shorter key and a faster sort).
struct PrimaryTables {
  BytePrimaryWeights ranked;
  BytePrimaryWeights raw;
};

// Puts built entries in the order of their whole sort keys, entries of
// equal keys in the order built, as sorting the keys would, asking for few.
// With tables: the entries they cover are ordered by their primary keys,
// and only those of one key by their whole ones; the others (text beyond
// ASCII) likewise, their primary keys put together from the keys of their
// pieces (PiecePrimaryKeys); then the two orders are merged, each covered
// entry weighed against the others by the table. Without: every entry by
// its whole key.
//
// Keeps its working room, and the keys of the pieces, from one sort to the
// next: after an import every entry is sorted anew, and touching fresh
// memory costs more than the sort.
class CollatedSorter {
 public:
  // `order` receives the order; the memory it holds is used again.
  void Sort(const SearchEntryList& built, const PrimaryTables* tables, const SortKeySource& keys,
            std::vector<std::uint32_t>& order);

 private:
  // Puts outside_ in the order of the whole keys by the primary keys made
  // from pieces; outsideKey_ tells each position's key in outsideKeys_.
  void SortOutside(const SearchEntryList& built, const PrimaryTables& tables, const SortKeySource& keys);
  std::string_view OutsideKey(std::size_t position) const {
    const std::uint32_t slot = outsideKey_[position];
    return std::string_view(outsideKeys_.data() + outsideStarts_[slot], outsideStarts_[slot + 1] - outsideStarts_[slot]);
  }

  struct OutsideItem {
    std::uint64_t head;  // the key's first eight bytes
    std::uint32_t slot;
  };

  PrimaryKeySorter primary_;
  std::vector<PrimaryTie> ties_;
  std::vector<std::uint32_t> outside_;
  std::vector<std::uint32_t> merged_;
  PiecePrimaryKeys pieces_;
  UninitializedVector<char> outsideKeys_;
  std::vector<std::uint32_t> outsideStarts_;
  std::vector<std::uint32_t> outsideKey_;
  std::vector<OutsideItem> outsideItems_;
};

}  // namespace zentalo::addressbook
