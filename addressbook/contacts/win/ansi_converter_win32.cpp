#include "addressbook/contacts/win/ansi_converter_win32.h"

#include <windows.h>

#include <string>

namespace zentalo::addressbook {

namespace {

// The first of `n` UTF-16 units when the others are all combining marks
// (an accent of a decomposed letter); 0 otherwise.
wchar_t BaseLetter(const wchar_t* units, int n) {
  if (n < 1) return 0;
  if (n == 1) return units[0];
  WORD types[8] = {};
  if (n > 8 || !GetStringTypeW(CT_CTYPE3, units, n, types)) return 0;
  for (int i = 1; i < n; ++i) {
    if ((types[i] & C3_NONSPACING) == 0) return 0;
  }
  return units[0];
}

}  // namespace

void Win32AnsiConverter::DescribeCodePage(CodePageBytes& bytes) const {
  for (std::size_t b = 0; b < bytes.size(); ++b) {
    CodePageByte& byte = bytes[b];
    byte = CodePageByte{};
    if (IsDBCSLeadByte(static_cast<BYTE>(b))) {
      byte.lead = true;
      continue;
    }
    const char ansi = static_cast<char>(b);
    wchar_t character = 0;
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &ansi, 1, &character, 1) != 1) continue;
    // Not the user's locale: a Turkish "I" must stay an i.
    wchar_t lower = character;
    if (LCMapStringW(LOCALE_INVARIANT, LCMAP_LOWERCASE, &character, 1, &lower, 1) != 1) lower = character;
    wchar_t decomposed[8] = {};
    const int units = FoldStringW(MAP_COMPOSITE, &lower, 1, decomposed, 8);
    const wchar_t plain = BaseLetter(decomposed, units);
    byte.character = static_cast<char16_t>(character);
    byte.lower = static_cast<char16_t>(lower);
    byte.plain = static_cast<char16_t>(plain != 0 ? plain : lower);
  }
}

}  // namespace zentalo::addressbook
