#include "addressbook/shell/primary_key_order.h"

#include <algorithm>
#include <cstring>

#include "addressbook/shell/uninitialized_vector.h"

namespace zentalo::addressbook {

bool BytePrimaryWeights::Assign(const std::array<std::string, 256>& weights) {
  for (const std::string& byteWeights : weights) {
    if (byteWeights.size() > kMaxWeightsPerByte) return false;
    for (const char w : byteWeights) {
      if (w == 0) return false;
    }
  }
  longest_ = 0;
  for (std::size_t c = 0; c < weights.size(); ++c) {
    const std::string& byteWeights = weights[c];
    count_[c] = static_cast<std::uint8_t>(byteWeights.size());
    single_[c] = byteWeights.size() == 1 ? static_cast<std::uint8_t>(byteWeights[0]) : 0;
    weights_[c] = {};
    for (std::size_t at = 0; at < byteWeights.size(); ++at) weights_[c][at] = static_cast<std::uint8_t>(byteWeights[at]);
    longest_ = std::max(longest_, byteWeights.size());
  }
  return true;
}

bool BytePrimaryWeights::Covers(std::string_view text) {
  std::size_t i = 0;
  // Eight bytes at a time: every entry is asked.
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, text.data() + i, sizeof bytes);
    if ((bytes & 0x8080808080808080ULL) != 0) return false;
  }
  for (; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  }
  return true;
}

void BytePrimaryWeights::AppendKey(std::string_view text, std::string& key) const {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    for (std::size_t at = 0; at < count_[byte]; ++at) key += static_cast<char>(weights_[byte][at]);
  }
}

namespace {

// The next eight weights of `text`'s key from byte `next` on, as one
// number, the first in the highest byte, filled up with 0 where the key
// ends: comparing such words compares the keys byte by byte, and a key
// that ends first has a 0 where the other goes on (no weight is 0).
std::uint64_t FirstWord(std::string_view text, const BytePrimaryWeights& weights) {
  std::uint64_t word = 0;
  int shift = 56;
  for (std::size_t next = 0; shift >= 0 && next < text.size(); ++next) {
    const auto byte = static_cast<unsigned char>(text[next]);
    const std::uint8_t single = weights.SingleOf(byte);
    if (single != 0) {
      word |= static_cast<std::uint64_t>(single) << shift;
      shift -= 8;
      continue;
    }
    for (std::size_t at = 0; at < weights.CountOf(byte) && shift >= 0; ++at, shift -= 8) {
      word |= static_cast<std::uint64_t>(weights.WeightOf(byte, at)) << shift;
    }
  }
  return word;
}

// Where a key goes on: its next byte to weigh and how many of that byte's
// weights are taken already.
struct KeyCursor {
  std::string_view text;
  std::size_t next = 0;
  std::size_t taken = 0;

  // The key's next weight; 0 at its end.
  std::uint8_t Next(const BytePrimaryWeights& weights) {
    while (next < text.size()) {
      const auto byte = static_cast<unsigned char>(text[next]);
      const std::size_t count = weights.CountOf(byte);
      if (taken < count) {
        const std::uint8_t weight = weights.WeightOf(byte, taken);
        if (++taken == count) {
          taken = 0;
          ++next;
        }
        return weight;
      }
      // A byte without weight, as a hyphen.
      taken = 0;
      ++next;
    }
    return 0;
  }
};

std::uint64_t Load8(const char* at) {
  std::uint64_t bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes;
}

// The keys of two texts compared: -1, 0 or 1. Where the texts have the
// same bytes their keys have the same weights, so runs of equal bytes (the
// same name of one contact, before the number kind) are skipped a word at
// a time and only the rest is weighed.
int CompareKeys(std::string_view x, std::string_view y, const BytePrimaryWeights& weights) {
  KeyCursor a{x};
  KeyCursor b{y};
  for (;;) {
    if (a.taken == 0 && b.taken == 0) {
      while (a.next + 8 <= x.size() && b.next + 8 <= y.size() && Load8(x.data() + a.next) == Load8(y.data() + b.next)) {
        a.next += 8;
        b.next += 8;
      }
      while (a.next < x.size() && b.next < y.size() && x[a.next] == y[b.next]) {
        ++a.next;
        ++b.next;
      }
    }
    const std::uint8_t wa = a.Next(weights);
    const std::uint8_t wb = b.Next(weights);
    if (wa != wb) return wa < wb ? -1 : 1;
    if (wa == 0) return 0;
  }
}

}  // namespace

int BytePrimaryWeights::CompareKey(std::string_view text, std::string_view key) const {
  KeyCursor cursor{text};
  for (std::size_t at = 0;; ++at) {
    const std::uint8_t weight = cursor.Next(*this);
    if (at == key.size()) return weight == 0 ? 0 : 1;
    const auto other = static_cast<std::uint8_t>(key[at]);
    if (weight != other) return weight < other ? -1 : 1;
  }
}

namespace {

// How many entries ahead texts are asked for.
constexpr std::size_t kTextsAhead = 16;

void Prefetch(std::string_view text) {
#if defined(__GNUC__)
  if (text.empty()) return;
  __builtin_prefetch(text.data());
  __builtin_prefetch(text.data() + text.size() - 1);
#else
  (void)text;
#endif
}

}  // namespace

void PrimaryKeySorter::Sort(const SearchEntryList& built, const BytePrimaryWeights& weights,
                            std::vector<std::uint32_t>& order, std::vector<PrimaryTie>& ties,
                            std::vector<std::uint32_t>& outside) {
  const std::size_t builtCount = built.BuiltCount();
  // Most keys differ in their first eight weights: the items are sorted by
  // those as numbers. First into one bucket per value of the first two
  // weights, then each bucket on its own: a sort of the whole would compare
  // every item twice as often.
  constexpr int kBucketShift = 48;
  constexpr std::size_t kBuckets = std::size_t{1} << (64 - kBucketShift);
  buckets_.assign(kBuckets, 0);
  outside.clear();
  for (std::size_t i = 0; i < builtCount; ++i) {
    const std::string_view text = built.BuiltText(i);
    if (BytePrimaryWeights::Covers(text)) {
      ++buckets_[FirstWord(text, weights) >> kBucketShift];
    } else {
      outside.push_back(static_cast<std::uint32_t>(i));
    }
  }
  const std::size_t count = builtCount - outside.size();
  std::uint32_t start = 0;
  for (std::uint32_t& bucket : buckets_) {
    const std::uint32_t size = bucket;
    bucket = start;
    start += size;
  }
  items_.resize(count);
  for (std::size_t i = 0, next = 0; i < builtCount; ++i) {
    if (next < outside.size() && outside[next] == i) {
      ++next;
      continue;
    }
    const std::uint64_t word = FirstWord(built.BuiltText(i), weights);
    items_[buckets_[word >> kBucketShift]++] = Item{word, static_cast<std::uint32_t>(i)};
  }
  // Each bucket now ends where the next begins.
  for (std::size_t b = 0, first = 0; b < kBuckets; first = buckets_[b++]) {
    if (buckets_[b] - first > 1) {
      std::sort(items_.begin() + static_cast<std::ptrdiff_t>(first), items_.begin() + buckets_[b],
                [](const Item& x, const Item& y) { return x.word < y.word; });
    }
  }
  ties.clear();
  std::size_t prefetched = 0;
  for (std::size_t first = 0; first < count;) {
    std::size_t last = first + 1;
    while (last < count && items_[last].word == items_[first].word) ++last;
    if (last - first > 1) {
      // The texts lie all over the block: asked for ahead, they come in
      // while the ones before are compared.
      prefetched = std::max(prefetched, first);
      for (const std::size_t ahead = std::min(count, last + kTextsAhead); prefetched < ahead; ++prefetched) {
        Prefetch(built.BuiltText(items_[prefetched].built));
      }
      // The rest of the keys decide; equal keys stand in the order built.
      const auto compare = [&](const Item& a, const Item& b) {
        return CompareKeys(built.BuiltText(a.built), built.BuiltText(b.built), weights);
      };
      std::sort(items_.begin() + static_cast<std::ptrdiff_t>(first), items_.begin() + static_cast<std::ptrdiff_t>(last),
                [&](const Item& a, const Item& b) {
                  const int order = compare(a, b);
                  return order != 0 ? order < 0 : a.built < b.built;
                });
      for (std::size_t tie = first; tie + 1 < last;) {
        std::size_t end = tie + 1;
        bool sameText = true;
        const std::string_view text = built.BuiltText(items_[tie].built);
        for (; end < last && compare(items_[tie], items_[end]) == 0; ++end) {
          sameText = sameText && SameBytes(built.BuiltText(items_[end].built), text);
        }
        if (!sameText) ties.push_back(PrimaryTie{static_cast<std::uint32_t>(tie), static_cast<std::uint32_t>(end)});
        tie = end;
      }
    }
    first = last;
  }
  order.clear();
  order.reserve(count);
  for (const Item& item : items_) order.push_back(item.built);
}

PrimaryOrder OrderByPrimaryKeys(const SearchEntryList& built, const BytePrimaryWeights& weights) {
  PrimaryOrder result;
  PrimaryKeySorter().Sort(built, weights, result.order, result.ties, result.outside);
  return result;
}

}  // namespace zentalo::addressbook
