#include "addressbook/contacts/text_fold.h"

#include <algorithm>
#include <cstdint>

#include "addressbook/contacts/text_fold_table.h"

namespace zentalo::addressbook {

namespace {

// One character of the text folded: the UTF-8 bytes it folds to (none for
// a dropped mark) and how many bytes of the text it takes.
struct FoldedCharacter {
  unsigned char bytes[4];
  std::size_t size = 0;
  std::size_t length = 1;
};

bool Continues(unsigned char c) { return (c & 0xC0) == 0x80; }

// The well-formed UTF-8 character at `at`: its code point and length; a
// length of 0 when the bytes there are not one (an ill-formed byte).
std::size_t Decode(std::string_view text, std::size_t at, char32_t& code) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data()) + at;
  const std::size_t left = text.size() - at;
  const unsigned char b = s[0];
  if (b < 0x80) {
    code = b;
    return 1;
  }
  std::size_t length = 0;
  unsigned char low = 0x80;  // the second byte's range, narrower after some leads
  unsigned char high = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
    code = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    code = b & 0x0F;
    if (b == 0xE0) low = 0xA0;   // no overlong form
    if (b == 0xED) high = 0x9F;  // no surrogate
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    code = b & 0x07;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (left < length || s[1] < low || s[1] > high) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if (!Continues(s[k])) return 0;
    code = code << 6 | (s[k] & 0x3F);
  }
  return length;
}

// What a code point beyond ASCII folds to; 0 when it is dropped.
char32_t FoldCodePoint(char32_t code) {
  if (code <= 0xFFFF) {
    const std::uint8_t block = fold_table::kBlockOf[code >> 8];
    return block == 0 ? code : fold_table::kBlocks[block - 1][code & 0xFF];
  }
  const fold_table::FoldRange* end = fold_table::kRanges + fold_table::kRangeCount;
  const fold_table::FoldRange* range =
      std::upper_bound(fold_table::kRanges, end, code,
                       [](char32_t c, const fold_table::FoldRange& r) { return c < r.first; });
  if (range == fold_table::kRanges || code > (--range)->last) return code;
  if (range->delta == fold_table::kDroppedDelta) return 0;
  return static_cast<char32_t>(static_cast<std::int64_t>(code) + range->delta);
}

void Encode(char32_t code, FoldedCharacter& out) {
  unsigned char* o = out.bytes;
  if (code < 0x80) {
    o[0] = static_cast<unsigned char>(code);
    out.size = 1;
  } else if (code < 0x800) {
    o[0] = static_cast<unsigned char>(0xC0 | code >> 6);
    o[1] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    out.size = 2;
  } else if (code < 0x10000) {
    o[0] = static_cast<unsigned char>(0xE0 | code >> 12);
    o[1] = static_cast<unsigned char>(0x80 | (code >> 6 & 0x3F));
    o[2] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    out.size = 3;
  } else {
    o[0] = static_cast<unsigned char>(0xF0 | code >> 18);
    o[1] = static_cast<unsigned char>(0x80 | (code >> 12 & 0x3F));
    o[2] = static_cast<unsigned char>(0x80 | (code >> 6 & 0x3F));
    o[3] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    out.size = 4;
  }
}

// The character at `at` (where one begins) folded.
void FoldAt(std::string_view text, std::size_t at, const std::array<unsigned char, 256>& table, FoldedCharacter& out) {
  const auto b = static_cast<unsigned char>(text[at]);
  if (b < 0x80) {
    out.bytes[0] = table[b];
    out.size = 1;
    out.length = 1;
    return;
  }
  char32_t code = 0;
  out.length = Decode(text, at, code);
  if (out.length == 0) {
    // An ill-formed byte stays itself.
    out.bytes[0] = b;
    out.size = 1;
    out.length = 1;
    return;
  }
  const char32_t folded = FoldCodePoint(code);
  if (folded == 0) {
    out.size = 0;
  } else {
    Encode(folded, out);
  }
}

}  // namespace

TextFold::TextFold() {
  for (std::size_t c = 0; c < table_.size(); ++c) {
    table_[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
}

std::string TextFold::Folded(std::string_view text) const {
  std::string folded;
  folded.reserve(text.size());
  FoldedCharacter character;
  for (std::size_t i = 0; i < text.size(); i += character.length) {
    FoldAt(text, i, table_, character);
    folded.append(reinterpret_cast<const char*>(character.bytes), character.size);
  }
  return folded;
}

bool TextFold::MatchesAt(std::string_view text, std::size_t at, std::string_view folded) const {
  FoldedCharacter character;
  for (std::size_t j = 0; j < folded.size(); at += character.length) {
    if (at >= text.size()) return false;
    FoldAt(text, at, table_, character);
    // A character matches whole: a word that ends in the middle of one
    // (an ill-formed byte) does not find it.
    if (character.size > folded.size() - j) return false;
    for (std::size_t k = 0; k < character.size; ++k, ++j) {
      if (character.bytes[k] != static_cast<unsigned char>(folded[j])) return false;
    }
  }
  return true;
}

bool TextFold::ContainsDecoding(std::string_view text, std::string_view folded) const {
  FoldedCharacter character;
  for (std::size_t i = 0; i < text.size(); i += character.length) {
    FoldAt(text, i, table_, character);
    // A mark folded away begins nothing: the next character does.
    if (character.size != 0 && character.bytes[0] == static_cast<unsigned char>(folded[0]) &&
        MatchesAt(text, i, folded)) {
      return true;
    }
  }
  return false;
}

std::string_view TextFold::Cut(std::string_view text, std::size_t most) const {
  if (text.size() <= most) return text;
  std::size_t end = 0;
  while (end < most) {
    char32_t code = 0;
    const std::size_t length = std::max<std::size_t>(1, Decode(text, end, code));
    if (end + length > most) break;
    end += length;
  }
  return text.substr(0, end);
}

}  // namespace zentalo::addressbook
