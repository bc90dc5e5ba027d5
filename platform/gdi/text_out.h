#pragma once

#include <windows.h>

#include <string_view>

// Text drawn and measured in a device context, with its current font and
// colours.
namespace zentalo::platform {

// One line of `text` at (`x`, `y`); `options` and `rect` as ExtTextOut
// takes them (ETO_OPAQUE fills `rect` first, ETO_CLIPPED clips to it).
void DrawTextLine(HDC dc, int x, int y, UINT options, const RECT& rect, std::string_view text);

// DrawTextW of `text` in `rect` with the DT_ `flags` (which may change
// `rect`, as DT_CALCRECT does); returns the height drawn.
int DrawTextIn(HDC dc, std::string_view text, RECT& rect, UINT flags);

// The width and height `text` takes as one line.
SIZE TextExtent(HDC dc, std::string_view text);

}  // namespace zentalo::platform
