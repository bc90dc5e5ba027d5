#include "addressbook/contacts/ansi_text.h"

#include <array>
#include <cstdint>

namespace zentalo::addressbook {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0 where the code page has no character.
constexpr std::array<std::uint16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

void AnsiConverter::DescribeCodePage(CodePageBytes& bytes) const {
  // Windows-1252's letters with an accent, by their lower case: Latin-1's
  // and s, z with a caron. The others (æ, ð, ø, þ, œ, ß) have none.
  struct Accented {
    char16_t first;
    char16_t last;
    char plain;
  };
  constexpr Accented kAccented[] = {
      {0xE0, 0xE5, 'a'}, {0xE7, 0xE7, 'c'}, {0xE8, 0xEB, 'e'}, {0xEC, 0xEF, 'i'}, {0xF1, 0xF1, 'n'},
      {0xF2, 0xF6, 'o'}, {0xF9, 0xFC, 'u'}, {0xFD, 0xFD, 'y'}, {0xFF, 0xFF, 'y'}, {0x161, 0x161, 's'},
      {0x17E, 0x17E, 'z'},
  };
  for (std::size_t b = 0; b < bytes.size(); ++b) {
    const char16_t c = b >= 0x80 && b < 0xA0 && kWindows1252High[b - 0x80] != 0 ? kWindows1252High[b - 0x80]
                                                                                   : static_cast<char16_t>(b);
    char16_t lower = c;
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) lower = static_cast<char16_t>(c + 0x20);
    if (c == 0x160 || c == 0x152 || c == 0x17D) lower = static_cast<char16_t>(c + 1);  // Š Œ Ž
    if (c == 0x178) lower = 0xFF;                                                      // Ÿ
    char16_t plain = lower;
    for (const Accented& accented : kAccented) {
      if (lower >= accented.first && lower <= accented.last) plain = static_cast<char16_t>(accented.plain);
    }
    bytes[b] = CodePageByte{c, lower, plain, false};
  }
}

}  // namespace zentalo::addressbook
