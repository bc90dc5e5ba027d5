#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
// ASCII) by their whole keys; then the two orders are merged, each covered
// entry weighed against the others by the table. Without: every entry by
// its whole key.
//
// Keeps its working room from one sort to the next: after an import every
// entry is sorted anew, and touching fresh memory costs more than the sort.
class CollatedSorter {
 public:
  // `order` receives the order; the memory it holds is used again.
  void Sort(const SearchEntryList& built, const PrimaryTables* tables, const SortKeySource& keys,
            std::vector<std::uint32_t>& order);

 private:
  PrimaryKeySorter primary_;
  std::vector<PrimaryTie> ties_;
  std::vector<std::uint32_t> outside_;
  std::vector<std::uint32_t> merged_;
};

}  // namespace zentalo::addressbook
