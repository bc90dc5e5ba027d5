#include "platform/gdi_text.h"

#include <climits>
#include <string>

#include "platform/text_edge.h"

namespace zentalo::platform {

int PaintText(HDC dc, std::string_view text, RECT& rect, UINT flags) {
  const std::wstring wide = Widen(text);
  return DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size() < INT_MAX ? wide.size() : INT_MAX), &rect, flags);
}

SIZE TextExtent(HDC dc, std::string_view text) {
  const std::wstring wide = Widen(text);
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size() < INT_MAX ? wide.size() : INT_MAX), &size);
  return size;
}

HFONT DerivedFont(HFONT base, LONG weight, bool italic, bool underline) {
  LOGFONTW font{};
  GetObjectW(base, sizeof font, &font);
  if (weight != 0) font.lfWeight = weight;
  font.lfItalic = italic ? TRUE : FALSE;
  font.lfUnderline = underline ? TRUE : FALSE;
  return CreateFontIndirectW(&font);
}

}  // namespace zentalo::platform
