/*
 * Converts text between UTF-8 and a Windows code page with UTF-16 as the middle step; when the
 * code page is UTF-8 itself, the system calls are skipped for the shared UTF-8 functions. Decoding
 * counts the characters it had to replace. Encoding has a strict form, which leaves the output as
 * it was on failure, and a lossy form, which writes "?" instead. Results are appended to the
 * caller's string, and the object's one piece of state is the code page number read at
 * construction.
 */
#include "platform/system_code_page.h"

#include <windows.h>

#include <climits>

#include "common/utf8.h"

namespace zentalo::platform {

namespace {

// The pointer cast in Utf16Of and the split into two bytes per unit both depend on this.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 code units");

// Lays out each unit low byte first, so U+20AC becomes the bytes AC 20, and lets the shared UTF-16
// decoder append the UTF-8.
void AppendWideAsUtf8(const std::wstring& wide, std::string& utf8) {
  std::string bytes;
  bytes.reserve(wide.size() * 2);
  for (const wchar_t unit : wide) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>((unit >> 8) & 0xFF));
  }
  zentalo::AppendUtf16AsUtf8(bytes, false, utf8);
}

// `text` in code page `codePage` as UTF-16; what the code page has no
// character for becomes U+FFFD and is counted. Character by character only
// when the whole does not convert cleanly.
std::size_t Widen(UINT codePage, std::string_view text, std::wstring& wide) {
  wide.clear();
  if (text.empty()) return 0;
  // The system call takes int lengths; a text too long for that goes straight to the loop below.
  if (text.size() < INT_MAX / 2) {
    const int length = static_cast<int>(text.size());
    wide.resize(text.size());
    const int units = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), length, &wide[0], length);
    if (units > 0) {
      wide.resize(static_cast<std::size_t>(units));
      return 0;
    }
    if (GetLastError() == ERROR_INVALID_FLAGS) {
      // Code pages that cannot tell (ISO-2022 and the like) convert as they can.
      const int any = MultiByteToWideChar(codePage, 0, text.data(), length, &wide[0], length);
      wide.resize(any > 0 ? static_cast<std::size_t>(any) : 0);
      return 0;
    }
  }
  // The failed attempt left the string at its enlarged size, and the loop appends.
  wide.clear();
  std::size_t replaced = 0;
  for (std::size_t i = 0; i < text.size();) {
    const BYTE lead = static_cast<BYTE>(text[i]);
    // A lead byte takes its follower along if there is one; at the very end it is tried alone. In
    // code page 932 the bytes 82 A0 are converted as one character. A pair that does not convert
    // is skipped whole and counts as one replacement.
    const std::size_t size = IsDBCSLeadByteEx(codePage, lead) && i + 1 < text.size() ? 2 : 1;
    wchar_t units[2] = {};
    const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data() + i, static_cast<int>(size), units, 2);
    if (n > 0) {
      wide.append(units, static_cast<std::size_t>(n));
    } else {
      wide.push_back(static_cast<wchar_t>(zentalo::kReplacementCharacter));
      ++replaced;
    }
    i += size;
  }
  return replaced;
}

std::wstring Utf16Of(std::string_view utf8) {
  const std::u16string units = zentalo::Utf8ToUtf16(utf8);
  return std::wstring(reinterpret_cast<const wchar_t*>(units.data()), units.size());
}

}  // namespace

SystemCodePage::SystemCodePage() : codePage_(GetACP()) {}

bool SystemCodePage::AppendUtf8(unsigned codePage, std::string_view text, std::string& utf8,
                                std::size_t& replaced) const {
  if (codePage == zentalo::kCodePageUtf8) {
    replaced += zentalo::AppendValidUtf8(text, utf8);
    return true;
  }
  // Refused before anything is touched: `utf8` and `replaced` keep their values.
  if (!IsValidCodePage(codePage)) return false;
  std::wstring wide;
  replaced += Widen(codePage, text, wide);
  AppendWideAsUtf8(wide, utf8);
  return true;
}

std::size_t SystemCodePage::DecodeToUtf8(std::string_view text, std::string& utf8) const {
  std::size_t replaced = 0;
  AppendUtf8(codePage_, text, utf8, replaced);
  return replaced;
}

bool SystemCodePage::EncodeExact(std::string_view utf8, std::string& text) const {
  if (!zentalo::IsValidUtf8(utf8)) return false;
  if (codePage_ == zentalo::kCodePageUtf8) {
    text.append(utf8);
    return true;
  }
  const std::wstring wide = Utf16Of(utf8);
  if (wide.size() > INT_MAX / 4) return false;
  const int units = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  // The first call only measures. WC_NO_BEST_FIT_CHARS makes a character the code page lacks show
  // up in `usedDefault` rather than turn into a similar one.
  const int size =
      WideCharToMultiByte(codePage_, WC_NO_BEST_FIT_CHARS, wide.data(), units, nullptr, 0, nullptr, &usedDefault);
  if (size <= 0 || usedDefault) return false;
  const std::size_t at = text.size();
  text.resize(at + static_cast<std::size_t>(size));
  const int written = WideCharToMultiByte(codePage_, WC_NO_BEST_FIT_CHARS, wide.data(), units, &text[at], size,
                                          nullptr, &usedDefault);
  if (written != size || usedDefault) {
    // Drops the room added for this text, so what the caller had before it stays intact.
    text.resize(at);
    return false;
  }
  return true;
}

void SystemCodePage::EncodeLossy(std::string_view utf8, std::string& text) const {
  if (codePage_ == zentalo::kCodePageUtf8) {
    zentalo::AppendValidUtf8(utf8, text);
    return;
  }
  const std::wstring wide = Utf16Of(utf8);
  if (wide.empty() || wide.size() > INT_MAX / 4) return;
  const int units = static_cast<int>(wide.size());
  // No `usedDefault` is asked for here: a missing character simply becomes "?".
  const int size = WideCharToMultiByte(codePage_, WC_NO_BEST_FIT_CHARS, wide.data(), units, nullptr, 0, "?", nullptr);
  if (size <= 0) {
    // Nothing the system can do: ASCII as it is, "?" for every other character.
    for (const wchar_t unit : wide) {
      // A character above U+FFFF takes two units; skipping the second gives one "?" for both.
      // U+1F600 is D83D DE00: the first adds "?", the second nothing.
      if (unit >= 0xDC00 && unit <= 0xDFFF) continue;
      text.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    return;
  }
  const std::size_t at = text.size();
  text.resize(at + static_cast<std::size_t>(size));
  const int written =
      WideCharToMultiByte(codePage_, WC_NO_BEST_FIT_CHARS, wide.data(), units, &text[at], size, "?", nullptr);
  // Cuts the string to what was really written, or back to its old length when the second call
  // failed.
  text.resize(at + static_cast<std::size_t>(written > 0 ? written : 0));
}

const SystemCodePage& TheSystemCodePage() {
  // Built on the first call, which is when the code page is read.
  static const SystemCodePage codePage;
  return codePage;
}

}  // namespace zentalo::platform
