#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// UTF-8, the programs' text inside, and UTF-16, the form files and the
// system hand in: the few rules every reader of outside text needs.
namespace zentalo {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
// U+FEFF: a byte-order mark, or a zero-width no-break space nobody writes
// on purpose any more (U+2060 took that job).
inline constexpr char32_t kByteOrderMark = 0xFEFF;

// How many of the first bytes of `text` are ASCII; eight at a time, since
// most of any address book is ASCII. Inline: the contact file asks it of
// every field.
inline std::size_t AsciiPrefix(std::string_view text) {
  const char* p = text.data();
  const std::size_t n = text.size();
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    if (word & 0x8080808080808080ULL) break;
  }
  while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
  return i;
}
// The same question for the whole text, without stopping early: a loop the
// compiler makes wide.
inline bool IsAscii(std::string_view text) {
  const char* p = text.data();
  const std::size_t n = text.size();
  std::uint64_t any = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    any |= word;
  }
  for (; i < n; ++i) any |= static_cast<unsigned char>(p[i]);
  return (any & 0x8080808080808080ULL) == 0;
}

// The length of the valid UTF-8 sequence (no overlong form, no surrogate,
// nothing above U+10FFFF) at the start of `text`, with its code point; 0
// when `text` starts with none. When 0, `invalid` is the length of the
// maximal part that could have begun a valid sequence (at least 1): the
// bytes that one U+FFFD stands for, as the system and the web count them.
std::size_t Utf8Sequence(std::string_view text, char32_t& codePoint, std::size_t& invalid);

// True when `text` is valid UTF-8 as a whole.
bool IsValidUtf8(std::string_view text);

void AppendCodePoint(char32_t codePoint, std::string& out);

// Appends `text` to `utf8` with every invalid sequence made U+FFFD; returns
// how many were. `dropMarks` leaves every U+FEFF out.
std::size_t AppendValidUtf8(std::string_view text, std::string& utf8, bool dropMarks = false);

// UTF-16 code units as bytes, little- or big-endian, appended in UTF-8; a
// lone surrogate and a last odd byte each become U+FFFD, and the count of
// those is returned. `dropMarks` leaves every U+FEFF out.
std::size_t AppendUtf16AsUtf8(std::string_view bytes, bool bigEndian, std::string& utf8, bool dropMarks = false);

// Valid UTF-8 as UTF-16 code units; an invalid sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);

// The longest start of `text` of at most `limit` bytes that cuts no
// UTF-8 sequence in two.
std::string_view Utf8Prefix(std::string_view text, std::size_t limit);

}  // namespace zentalo
