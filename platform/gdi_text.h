#pragma once

#include <windows.h>

#include <string_view>

// Text drawn and measured on a device context, and fonts made from others:
// the program's text through the wide calls.
namespace zentalo::platform {

// DrawTextW of `text` in `rect` with the DT_ `flags`; returns the height
// drawn.
int PaintText(HDC dc, std::string_view text, RECT& rect, UINT flags);

// The extent of `text` in the font selected into `dc`.
SIZE TextExtent(HDC dc, std::string_view text);

// A new font like `base` with the weight (0: `base`'s), italic and
// underline given; the caller owns it.
HFONT DerivedFont(HFONT base, LONG weight, bool italic, bool underline);

}  // namespace zentalo::platform
