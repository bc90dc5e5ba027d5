#pragma once

#include <cstddef>
#include <cstdint>

// Unicode's canonical decompositions and combining classes, written by
// scripts/canonical-form-table.py (see there) into canonical_form_table.cpp.
namespace zentalo::addressbook::canonical_table {

// A character and where its full decomposition lies in kDecomposed; sorted
// by character.
struct Decomposition {
  char32_t code;
  std::uint16_t at;
  std::uint8_t length;
};
extern const Decomposition kDecompositions[];
extern const std::size_t kDecompositionCount;
extern const char32_t kDecomposed[];

// Runs [first, last] of characters of one nonzero combining class; sorted, apart.
struct CombiningRange {
  char32_t first;
  char32_t last;
  std::uint8_t combiningClass;
};
extern const CombiningRange kCombiningRanges[];
extern const std::size_t kCombiningRangeCount;

}  // namespace zentalo::addressbook::canonical_table
