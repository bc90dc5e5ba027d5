#include "addressbook/contacts/win/ansi_converter_win32.h"

#include <windows.h>

#include <string>

namespace zentalo::addressbook {

namespace {

// ASCII as it is and "?" for every other character: what remains when the
// system cannot convert at all.
void AppendAsciiOnly(std::string_view utf8, std::string& ansi) {
  for (char c : utf8) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      ansi.push_back(c);
    } else if ((b & 0xC0) != 0x80) {
      ansi.push_back('?');
    }
  }
}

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

void Win32AnsiConverter::AppendAnsi(std::string_view utf8, std::string& ansi) const {
  if (utf8.empty()) return;
  const int length = static_cast<int>(utf8.size());  // at most kMaxPiece
  std::wstring wide(utf8.size(), L'\0');
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, &wide[0], length);
  if (units <= 0) {
    AppendAsciiOnly(utf8, ansi);
    return;
  }
  // No best fit: an unknown character becomes "?" rather than a look-alike.
  // Code pages that refuse the flag (a UTF-8 system code page) convert
  // exactly anyway.
  DWORD flags = WC_NO_BEST_FIT_CHARS;
  int bytes = WideCharToMultiByte(CP_ACP, flags, wide.data(), units, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0 && GetLastError() == ERROR_INVALID_FLAGS) {
    flags = 0;
    bytes = WideCharToMultiByte(CP_ACP, flags, wide.data(), units, nullptr, 0, nullptr, nullptr);
  }
  if (bytes <= 0) {
    AppendAsciiOnly(utf8, ansi);
    return;
  }
  const std::size_t before = ansi.size();
  ansi.resize(before + static_cast<std::size_t>(bytes));
  const int written = WideCharToMultiByte(CP_ACP, flags, wide.data(), units, &ansi[before], bytes,
                                          nullptr, nullptr);
  if (written <= 0) {
    ansi.resize(before);
    AppendAsciiOnly(utf8, ansi);
    return;
  }
  ansi.resize(before + static_cast<std::size_t>(written));
}

void Win32AnsiConverter::AppendUtf8(std::string_view ansi, std::string& utf8) const {
  // Pieces keep the lengths within an int whatever the text.
  for (std::size_t from = 0; from < ansi.size(); from += kMaxPiece) {
    const std::string_view piece = ansi.substr(from, kMaxPiece);
    const int length = static_cast<int>(piece.size());
    std::wstring wide(piece.size(), L'\0');
    const int units = MultiByteToWideChar(CP_ACP, 0, piece.data(), length, &wide[0], length);
    if (units <= 0) {
      AnsiConverter::AppendUtf8(piece, utf8);
      continue;
    }
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) {
      AnsiConverter::AppendUtf8(piece, utf8);
      continue;
    }
    const std::size_t before = utf8.size();
    utf8.resize(before + static_cast<std::size_t>(bytes));
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, &utf8[before], bytes, nullptr, nullptr);
  }
}

}  // namespace zentalo::addressbook
