#pragma once

#include <windows.h>

#include <string>

// Fonts the programs make for their windows. The caller owns what is
// returned (a ScopedFont); null when the system made none.
namespace zentalo::platform {

// A font by face name. `height` as LOGFONT's lfHeight (negative: the
// characters' own height); the rest as a LOGFONT of zeros has it.
struct FontRequest {
  int height = 0;
  std::string face;
  BYTE charSet = ANSI_CHARSET;
  BYTE pitchAndFamily = DEFAULT_PITCH;
};
HFONT CreateFontFor(const FontRequest& request);

// A new font like `base` with the weight (0: `base`'s), italic and
// underline given.
HFONT DerivedFont(HFONT base, LONG weight, bool italic, bool underline);

// The system's message font, as message boxes show text: it follows the
// screen's scale.
HFONT CreateMessageFont();

// The height of the characters of the font selected into `dc`; 0 when the
// system does not tell.
int FontCharacterHeight(HDC dc);

}  // namespace zentalo::platform
