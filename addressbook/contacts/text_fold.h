#pragma once

#include <array>
#include <cstddef>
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
  // ASCII goes through a table here; from the first byte beyond it on,
  // ContainsFrom decodes.
  bool Contains(std::string_view text, std::string_view folded) const {
    const unsigned char* table = ascii_.data();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    const std::size_t need = folded.size();
    const auto first = static_cast<unsigned char>(folded[0]);
    // Starts before `last` leave room for the word in ASCII.
    const std::size_t last = size < need ? 0 : size - need + 1;
    std::size_t i = 0;
    for (; i < last; ++i) {
      const unsigned char b = bytes[i];
      if (b >= 0x80) return ContainsFrom(text, i, folded);
      if (table[b] != first) continue;
      std::size_t j = 1;
      for (; j < need; ++j) {
        const unsigned char c = bytes[i + j];
        if (c >= 0x80) return ContainsFrom(text, i, folded);
        if (table[c] != static_cast<unsigned char>(folded[j])) break;
      }
      if (j == need) return true;
    }
    // A character beyond ASCII may fold to more bytes than it has.
    for (std::size_t k = i; k < size; ++k) {
      if (bytes[k] >= 0x80) return ContainsFrom(text, i, folded);
    }
    return false;
  }
  // At most `most` bytes of the text, never half a character.
  std::string_view Cut(std::string_view text, std::size_t most) const;

 private:
  // Contains, for a match that begins at character `start` or later.
  bool ContainsFrom(std::string_view text, std::size_t start, std::string_view folded) const;
  bool MatchesAt(std::string_view text, std::size_t at, std::string_view folded) const;

  std::array<unsigned char, 128> ascii_{};
};

}  // namespace zentalo::addressbook
