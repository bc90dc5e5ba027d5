#include "addressbook/contacts/text_fold.h"

namespace zentalo::addressbook {

namespace {

// Letters with a stroke or bar: no decomposition gives their plain letter.
char16_t Unstroked(char16_t c) {
  switch (c) {
    case 0x00F8: return u'o';  // ø
    case 0x0111: return u'd';  // đ
    case 0x0127: return u'h';  // ħ
    case 0x0142: return u'l';  // ł
    case 0x0167: return u't';  // ŧ
    default: return c;
  }
}

}  // namespace

TextFold::TextFold(const CodePageBytes& bytes) {
  // Which byte stands for a character on its own; the first when two do.
  auto byteOf = [&bytes](char16_t c, unsigned char& found) {
    if (c == 0) return false;
    for (std::size_t b = 0; b < bytes.size(); ++b) {
      if (!bytes[b].lead && bytes[b].character == c) {
        found = static_cast<unsigned char>(b);
        return true;
      }
    }
    return false;
  };
  for (std::size_t b = 0; b < bytes.size(); ++b) {
    const CodePageByte& byte = bytes[b];
    table_[b] = static_cast<unsigned char>(b);
    lead_[b] = byte.lead;
    doubleByte_ = doubleByte_ || byte.lead;
    if (b < 0x80) {
      if (b >= 'A' && b <= 'Z') table_[b] = static_cast<unsigned char>(b - 'A' + 'a');
      continue;
    }
    if (byte.lead || byte.character == 0) continue;
    unsigned char folded = 0;
    if (byteOf(Unstroked(byte.plain), folded) || byteOf(byte.lower, folded)) table_[b] = folded;
  }
}

TextFold::TextFold(const AnsiConverter& converter) : TextFold([&converter] {
  CodePageBytes bytes;
  converter.DescribeCodePage(bytes);
  return bytes;
}()) {}

std::string TextFold::Folded(std::string_view text) const {
  std::string folded(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (doubleByte_ && Lead(text[i]) && i + 1 < text.size()) {
      folded[i] = text[i];
      ++i;
      folded[i] = text[i];
      continue;
    }
    folded[i] = static_cast<char>(Fold(text[i]));
  }
  return folded;
}

bool TextFold::ContainsDoubleByte(std::string_view text, std::string_view folded) const {
  for (std::size_t start = 0; start + folded.size() <= text.size();) {
    std::size_t i = start;
    std::size_t j = 0;
    while (j < folded.size()) {
      if (Lead(text[i]) && i + 1 < text.size()) {
        // A double-byte character is compared as it is, both bytes.
        if (j + 1 >= folded.size() || text[i] != folded[j] || text[i + 1] != folded[j + 1]) break;
        i += 2;
        j += 2;
      } else {
        if (Fold(text[i]) != static_cast<unsigned char>(folded[j])) break;
        ++i;
        ++j;
      }
    }
    if (j == folded.size()) return true;
    start += Lead(text[start]) && start + 1 < text.size() ? 2 : 1;
  }
  return false;
}

std::string_view TextFold::Cut(std::string_view text, std::size_t most) const {
  if (text.size() <= most) return text;
  if (!doubleByte_) return text.substr(0, most);
  std::size_t end = 0;
  while (end < most) {
    const std::size_t length = Lead(text[end]) ? 2 : 1;
    if (end + length > most) break;
    end += length;
  }
  return text.substr(0, end);
}

}  // namespace zentalo::addressbook
