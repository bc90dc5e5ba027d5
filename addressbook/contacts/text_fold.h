#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "addressbook/contacts/ansi_text.h"

namespace zentalo::addressbook {

// Zentalo's own: how the filter ignores case and accents in the ANSI code
// page in force, one byte looked up in a table of 256.
//
// The table comes from the code page's own characters (see
// CodePageByte): a byte folds to the byte of its plain lower-case letter
// ("É" to "e" on 1252, "Č" to "c" on 1250, "Е" to "е" on 1251), else to its
// lower case, else to itself. A few letters that the system does not write
// as a letter and an accent fold all the same (ø, đ, ł, ħ, ŧ to o, d, l, h,
// t). ASCII folds only A to Z, whatever the system says.
//
// On a double-byte code page only single-byte characters fold: a lead byte
// and the byte after it stay as they are (that trail byte may look like an
// ASCII letter), and a match begins at a character, never inside one.
class TextFold {
 public:
  explicit TextFold(const CodePageBytes& bytes);
  // The code page `converter` describes.
  explicit TextFold(const AnsiConverter& converter);

  unsigned char Fold(char c) const { return table_[static_cast<unsigned char>(c)]; }
  std::string Folded(std::string_view text) const;
  // True when the text holds `folded` (made by Folded) with case and
  // accents ignored. `folded` is not empty.
  // In the header: it is the filter's inner loop, one call per field.
  bool Contains(std::string_view text, std::string_view folded) const {
    if (doubleByte_) return ContainsDoubleByte(text, folded);
    if (folded.size() > text.size()) return false;
    const unsigned char* table = table_.data();
    const unsigned char first = static_cast<unsigned char>(folded[0]);
    const std::size_t last = text.size() - folded.size();
    for (std::size_t i = 0; i <= last; ++i) {
      if (table[static_cast<unsigned char>(text[i])] != first) continue;
      std::size_t j = 1;
      while (j < folded.size() &&
             table[static_cast<unsigned char>(text[i + j])] == static_cast<unsigned char>(folded[j])) {
        ++j;
      }
      if (j == folded.size()) return true;
    }
    return false;
  }
  // At most `most` bytes of the text, never half a double-byte character.
  std::string_view Cut(std::string_view text, std::size_t most) const;

 private:
  bool Lead(char c) const { return lead_[static_cast<unsigned char>(c)]; }
  bool ContainsDoubleByte(std::string_view text, std::string_view folded) const;

  std::array<unsigned char, 256> table_{};
  std::array<bool, 256> lead_{};
  bool doubleByte_ = false;
};

}  // namespace zentalo::addressbook
