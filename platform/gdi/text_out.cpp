#include "platform/gdi/text_out.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/text_edge.h"

namespace zentalo::platform {

namespace {
UINT Units(const std::wstring& wide) { return static_cast<UINT>(std::min<std::size_t>(wide.size(), INT_MAX)); }
}  // namespace

void DrawTextLine(HDC dc, int x, int y, UINT options, const RECT& rect, std::string_view text) {
  const std::wstring wide = Widen(text);
  ExtTextOutW(dc, x, y, options, &rect, wide.c_str(), Units(wide), nullptr);
}

int DrawTextIn(HDC dc, std::string_view text, RECT& rect, UINT flags) {
  const std::wstring wide = Widen(text);
  return DrawTextW(dc, wide.c_str(), static_cast<int>(Units(wide)), &rect, flags);
}

SIZE TextExtent(HDC dc, std::string_view text) {
  const std::wstring wide = Widen(text);
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(Units(wide)), &size);
  return size;
}

}  // namespace zentalo::platform
