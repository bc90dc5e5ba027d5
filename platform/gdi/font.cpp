#include "platform/gdi/font.h"

#include "platform/text_buffer.h"

namespace zentalo::platform {

HFONT CreateFontFor(const FontRequest& request) {
  LOGFONTW font{};
  font.lfHeight = request.height;
  font.lfCharSet = request.charSet;
  font.lfPitchAndFamily = request.pitchAndFamily;
  CopyToWideBuffer(request.face, font.lfFaceName, LF_FACESIZE);
  return CreateFontIndirectW(&font);
}

HFONT DerivedFont(HFONT base, LONG weight, bool italic, bool underline) {
  LOGFONTW font{};
  GetObjectW(base, sizeof font, &font);
  if (weight != 0) font.lfWeight = weight;
  font.lfItalic = italic ? TRUE : FALSE;
  font.lfUnderline = underline ? TRUE : FALSE;
  return CreateFontIndirectW(&font);
}

HFONT CreateMessageFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return nullptr;
  return CreateFontIndirectW(&metrics.lfMessageFont);
}

int FontCharacterHeight(HDC dc) {
  TEXTMETRICW metrics{};
  return GetTextMetricsW(dc, &metrics) ? metrics.tmHeight : 0;
}

}  // namespace zentalo::platform
