#include "addressbook/store/win/wide_field_text_win32.h"

#include <windows.h>

#include <climits>
#include <vector>

namespace zentalo::addressbook {

void Win32WideFieldText::Append(std::string_view utf16le, std::string& text) const {
  const std::size_t units = utf16le.size() / 2;
  if (units == 0 || units > INT_MAX / 4) return;
  // The bytes come straight from the file: copy them into aligned units.
  std::vector<wchar_t> wide(units);
  for (std::size_t i = 0; i < units; ++i) {
    wide[i] = static_cast<wchar_t>(static_cast<unsigned char>(utf16le[2 * i]) |
                                   static_cast<unsigned char>(utf16le[2 * i + 1]) << 8);
  }
  const int count = static_cast<int>(units);
  const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), count, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return;
  const std::size_t at = text.size();
  text.resize(at + static_cast<std::size_t>(size));
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), count, &text[at], size, nullptr, nullptr);
}

}  // namespace zentalo::addressbook
