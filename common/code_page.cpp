#include "common/code_page.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "common/utf8.h"

namespace zentalo {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0 where the code page has no character
// (the system reads those as the control character of the same number).
constexpr std::array<std::uint16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char32_t Windows1252Character(unsigned char b) {
  return b >= 0x80 && b < 0xA0 && kWindows1252High[b - 0x80] != 0 ? kWindows1252High[b - 0x80] : b;
}

// The byte for `c`, or -1 when Windows-1252 has none.
int Windows1252Byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (std::size_t i = 0; i < kWindows1252High.size(); ++i) {
    const char32_t known = kWindows1252High[i] != 0 ? kWindows1252High[i] : static_cast<char32_t>(0x80 + i);
    if (known == c) return static_cast<int>(0x80 + i);
  }
  return -1;
}

// Calls `take(codePoint, valid)` for each character of `utf8`; an invalid
// sequence counts as one character, not valid. Stops when `take` returns
// false; returns false then.
template <typename Take>
bool ForEachCharacter(std::string_view utf8, Take&& take) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = 0;
    std::size_t invalid = 1;
    const std::size_t length = Utf8Sequence(utf8.substr(i), c, invalid);
    if (!take(c, length != 0)) return false;
    i += length != 0 ? length : invalid;
  }
  return true;
}

}  // namespace

std::size_t CodePage::AppendUtf8(std::string_view text, std::string& utf8) const {
  // Before the first byte above 0x7F no byte can be a double-byte
  // character's trail byte.
  const std::size_t ascii = AsciiPrefix(text);
  utf8.append(text.data(), ascii);
  return ascii == text.size() ? 0 : DecodeToUtf8(text.substr(ascii), utf8);
}

bool CodePage::AppendExact(std::string_view utf8, std::string& text) const {
  if (IsAscii(utf8)) {
    text.append(utf8);
    return true;
  }
  const std::size_t before = text.size();
  if (EncodeExact(utf8, text)) return true;
  text.resize(before);
  return false;
}

void CodePage::AppendLossy(std::string_view utf8, std::string& text, std::size_t limit) const {
  if (IsAscii(utf8)) {
    text.append(utf8.substr(0, limit));
    return;
  }
  std::string whole;
  EncodeLossy(utf8, whole);
  if (whole.size() <= limit) {
    text += whole;
    return;
  }
  // Too long: character by character up to the limit, so that the cut
  // falls where a character ends in the code page too (a lead byte never
  // goes without its trail byte; a UTF-8 code page cuts no sequence).
  std::size_t room = limit;
  std::string piece;
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = 0;
    std::size_t invalid = 1;
    std::size_t length = Utf8Sequence(utf8.substr(i), c, invalid);
    if (length == 0) length = invalid;
    piece.clear();
    EncodeLossy(utf8.substr(i, length), piece);
    if (piece.size() > room) break;
    text += piece;
    room -= piece.size();
    i += length;
  }
}

std::size_t Windows1252CodePage::DecodeToUtf8(std::string_view text, std::string& utf8) const {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t ascii = AsciiPrefix(text.substr(i));
    utf8.append(text.data() + i, ascii);
    i += ascii;
    if (i < text.size()) AppendCodePoint(Windows1252Character(static_cast<unsigned char>(text[i++])), utf8);
  }
  return 0;
}

bool Windows1252CodePage::EncodeExact(std::string_view utf8, std::string& text) const {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t ascii = AsciiPrefix(utf8.substr(i));
    text.append(utf8.data() + i, ascii);
    i += ascii;
    if (i >= utf8.size()) break;
    char32_t c = 0;
    std::size_t invalid = 1;
    const std::size_t length = Utf8Sequence(utf8.substr(i), c, invalid);
    const int b = length != 0 ? Windows1252Byte(c) : -1;
    if (b < 0) return false;
    text.push_back(static_cast<char>(b));
    i += length;
  }
  return true;
}

void Windows1252CodePage::EncodeLossy(std::string_view utf8, std::string& text) const {
  ForEachCharacter(utf8, [&text](char32_t c, bool valid) {
    const int b = valid ? Windows1252Byte(c) : -1;
    text.push_back(b < 0 ? '?' : static_cast<char>(b));
    return true;
  });
}

bool Windows1252CodePage::AppendUtf8(unsigned codePage, std::string_view text, std::string& utf8,
                                     std::size_t& replaced) const {
  switch (codePage) {
    case kCodePageWindows1252:
      replaced += CodePage::AppendUtf8(text, utf8);
      return true;
    case kCodePageLatin1:
      for (const char b : text) AppendCodePoint(static_cast<unsigned char>(b), utf8);
      return true;
    case kCodePageAscii:
      for (const char b : text) {
        const auto c = static_cast<unsigned char>(b);
        if (c >= 0x80) ++replaced;
        AppendCodePoint(c < 0x80 ? c : kReplacementCharacter, utf8);
      }
      return true;
    case kCodePageUtf8:
      replaced += AppendValidUtf8(text, utf8);
      return true;
    default:
      return false;
  }
}

const Windows1252CodePage& Windows1252() {
  static const Windows1252CodePage codePage;
  return codePage;
}

}  // namespace zentalo
