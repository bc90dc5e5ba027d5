#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zentalo::addressbook {

// Zentalo's own: how the filter ignores case and accents in UTF-8 text of
// any script.
//
// A character folds to its plain lower-case letter: "É" to "e", "ễ" to "e",
// "Д" to "д", and "Ł", "Ø", "Đ", "Ħ", "Ŧ" to l, o, d, h, t, though Unicode
// writes them as letters of their own (scripts/text-fold-table.py has the
// whole rule). Kana, Hangul and ideographs stay as they are. A nonspacing
// mark on its own folds to nothing, so decomposed text matches too.
//
// A match begins at a character, never inside one. A byte that is not part
// of well-formed UTF-8 stands for itself alone and matches only itself.
class TextFold {
 public:
  TextFold();

  std::string Folded(std::string_view text) const;
  // True when the text holds `folded` (made by Folded) with case and
  // accents ignored. `folded` is not empty.
  // In the header: it is the filter's inner loop, one call per field.
  // Bytes go through a table, as ASCII folds byte for byte: a match of
  // ASCII alone is one. Text with bytes beyond ASCII that finds none so,
  // or finds one over them, is decoded by ContainsDecoding.
  bool Contains(std::string_view text, std::string_view folded) const {
    const unsigned char* table = table_.data();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    const std::size_t need = folded.size();
    const auto first = static_cast<unsigned char>(folded[0]);
    // Starts before `last` leave room for the word byte for byte.
    const std::size_t last = size < need ? 0 : size - need + 1;
    unsigned char seen = 0;  // every byte looked at, or-ed
    std::size_t i = 0;
    for (; i < last; ++i) {
      const unsigned char b = bytes[i];
      seen |= b;
      if (table[b] != first) continue;
      std::size_t j = 1;
      while (j < need && table[bytes[i + j]] == static_cast<unsigned char>(folded[j])) ++j;
      if (j == need) {
        unsigned char span = 0;
        for (std::size_t k = i; k < i + need; ++k) span |= bytes[k];
        return span < 0x80 || ContainsDecoding(text, folded);
      }
    }
    if (size >= 8) {
      // The bytes after the last start: one by one up to the last eight,
      // then those as one word. (A word longer than eight bytes leaves
      // bytes between the two that must count too.)
      for (; i + 8 < size; ++i) seen |= bytes[i];
      std::uint64_t tail;
      std::memcpy(&tail, bytes + size - 8, sizeof tail);
      if ((tail & 0x8080808080808080ULL) != 0) seen |= 0x80;
    } else {
      for (; i < size; ++i) seen |= bytes[i];
    }
    return seen >= 0x80 && ContainsDecoding(text, folded);
  }
  // At most `most` bytes of the text, never half a character.
  std::string_view Cut(std::string_view text, std::size_t most) const;

 private:
  // Contains, character by character.
  bool ContainsDecoding(std::string_view text, std::string_view folded) const;
  bool MatchesAt(std::string_view text, std::size_t at, std::string_view folded) const;

  // A to Z to lower case; every other byte as it is.
  std::array<unsigned char, 256> table_{};
};

}  // namespace zentalo::addressbook
