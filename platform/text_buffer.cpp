#include "platform/text_buffer.h"

#include <algorithm>

#include "platform/text_edge.h"

namespace zentalo::platform {

std::size_t WideLength(std::string_view text) { return Widen(text).size(); }

std::size_t CopyToWideBuffer(std::string_view text, wchar_t* buffer, std::size_t capacity) {
  return CopyToWideBuffer(std::wstring_view(Widen(text)), buffer, capacity);
}

std::size_t CopyToWideBuffer(std::wstring_view wide, wchar_t* buffer, std::size_t capacity) {
  if (buffer == nullptr || capacity == 0) return 0;
  std::size_t length = std::min(wide.size(), capacity - 1);
  // A pair's first half alone would stand for no character at all.
  if (length < wide.size() && length > 0 && wide[length - 1] >= 0xD800 && wide[length - 1] <= 0xDBFF) --length;
  wide.copy(buffer, length);
  buffer[length] = L'\0';
  return length;
}

std::string TextOfWide(const wchar_t* text) { return text != nullptr ? Narrow(text) : std::string(); }

}  // namespace zentalo::platform
