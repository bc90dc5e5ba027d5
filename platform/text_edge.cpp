#include "platform/text_edge.h"

#include <windows.h>

#include <climits>

namespace zentalo::platform {
namespace {

// The one encoding of the text inside.
constexpr UINT kInsideCodePage = CP_UTF8;

std::wstring WidenFrom(UINT codePage, std::string_view text) {
  if (text.empty() || text.size() > INT_MAX) return std::wstring();
  const int length = static_cast<int>(text.size());
  const int size = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
  if (size <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), size);
  return wide;
}

}  // namespace

std::wstring Widen(std::string_view text) { return WidenFrom(kInsideCodePage, text); }

std::string Narrow(std::wstring_view text) {
  if (text.empty() || text.size() > INT_MAX / 4) return std::string();
  const int length = static_cast<int>(text.size());
  const int size = WideCharToMultiByte(kInsideCodePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(kInsideCodePage, 0, text.data(), length, narrow.data(), size, nullptr, nullptr);
  return narrow;
}

}  // namespace zentalo::platform
