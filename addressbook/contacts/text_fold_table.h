#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

// What each character beyond ASCII folds to for the contact filter, written
// by scripts/text-fold-table.py (see there for the rule) into
// text_fold_table.cpp.
namespace zentalo::addressbook::fold_table {

// The Basic Multilingual Plane in blocks of 256 characters: kBlockOf[c >> 8]
// is 0 for a block where every character stays as it is, else one more
// than the index of its block in kBlocks, which holds each character's
// fold (0: dropped).
extern const std::uint8_t kBlockOf[256];
extern const std::uint16_t kBlocks[][256];

// Beyond the plane, runs of characters [first, last] that fold to the
// character `delta` away, or are dropped; sorted, apart.
inline constexpr std::int32_t kDroppedDelta = std::numeric_limits<std::int32_t>::min();
struct FoldRange {
  std::uint32_t first;
  std::uint32_t last;
  std::int32_t delta;
};
extern const FoldRange kRanges[];
extern const std::size_t kRangeCount;

}  // namespace zentalo::addressbook::fold_table
