#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/shell/search_entry_list.h"
#include "addressbook/shell/uninitialized_vector.h"

namespace zentalo::addressbook {

// Whether two texts hold the same bytes. A loop of its own: the C
// library's memcmp is slow under Wine.
inline bool SameBytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// The first level of a collation for the texts that it weighs byte by
// byte, those of ASCII characters alone: each byte's primary weights from a
// table. Such a text's primary key is its bytes' weights back to back; two
// keys order byte by byte, a shorter one before a longer one it begins. A
// byte beyond ASCII is part of a UTF-8 character of several bytes, which
// only the whole collation can weigh.
class BytePrimaryWeights {
 public:
  static constexpr std::size_t kMaxWeightsPerByte = 8;

  // Whether the table weighs the whole of `text`: ASCII alone.
  static bool Covers(std::string_view text);

  // `weights[c]`: the weights of byte c, none of them 0, at most
  // kMaxWeightsPerByte. False, and the table left as it was, when one
  // breaks that.
  bool Assign(const std::array<std::string, 256>& weights);

  void AppendKey(std::string_view text, std::string& key) const;
  // The key of covered `text` against `key`, a primary key made elsewhere
  // of the same weights: -1, 0 or 1, as comparing the keys byte by byte.
  int CompareKey(std::string_view text, std::string_view key) const;
  // The most weights any byte has.
  std::size_t LongestPerByte() const { return longest_; }

  std::size_t CountOf(unsigned char c) const { return count_[c]; }
  // Byte c's one weight when it has exactly one; 0 otherwise.
  std::uint8_t SingleOf(unsigned char c) const { return single_[c]; }
  std::uint8_t WeightOf(unsigned char c, std::size_t at) const { return weights_[c][at]; }
  // All kMaxWeightsPerByte of byte c's room, 0 past its weights: copied
  // whole, a key is written without a loop per weight.
  const std::uint8_t* WeightRoomOf(unsigned char c) const { return weights_[c].data(); }

 private:
  std::array<std::uint8_t, 256> count_{};
  std::array<std::uint8_t, 256> single_{};
  std::array<std::array<std::uint8_t, kMaxWeightsPerByte>, 256> weights_{};
  std::size_t longest_ = 0;
};

// Positions [first, last) of an order whose entries have the same primary
// key but not all the same text: only a finer level can order them.
struct PrimaryTie {
  std::uint32_t first = 0;
  std::uint32_t last = 0;

  bool operator==(const PrimaryTie& other) const { return first == other.first && last == other.last; }
};

struct PrimaryOrder {
  // Built entries (indices into the list's built entries) that the table
  // covers, in the order of their primary keys; entries of the same key in
  // the order they were built.
  std::vector<std::uint32_t> order;
  // The stretches of `order` that share a key and differ in text, in order.
  std::vector<PrimaryTie> ties;
  // The built entries the table does not cover, in the order built.
  std::vector<std::uint32_t> outside;
};

// Puts built entries in order by their primary keys under a table of
// weights, as sorting the keys themselves would, without making them: the
// first eight weights of each key as one number settle most of the order,
// and entries that agree in them are compared by their texts, weighed
// from where the texts first differ.
//
// Keeps its working room from one sort to the next: the first write to
// fresh memory costs more than the sort.
class PrimaryKeySorter {
 public:
  // `order` receives the order of the covered entries, `ties` the
  // stretches of it that only a finer level can order, `outside` the
  // entries not covered; the memory they hold is used again.
  void Sort(const SearchEntryList& built, const BytePrimaryWeights& weights, std::vector<std::uint32_t>& order,
            std::vector<PrimaryTie>& ties, std::vector<std::uint32_t>& outside);

 private:
  struct Item {
    std::uint64_t word;  // the key's first eight weights
    std::uint32_t built;
  };
  UninitializedVector<Item> items_;
  std::vector<std::uint32_t> buckets_;
};

// The same, for one sort.
PrimaryOrder OrderByPrimaryKeys(const SearchEntryList& built, const BytePrimaryWeights& weights);

}  // namespace zentalo::addressbook
