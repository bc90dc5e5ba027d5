/*
 * Reads the screen's vertical DPI on the first call, keeps it for later ones and scales lengths by
 * it; a failed read falls back to kDesignDpi.
 */
#include "platform/screen_dpi.h"

#include "common/dpi_scale.h"

namespace zentalo::platform {

int ScreenDpi() {
  static const int dpi = [] {
    HDC screen = GetDC(nullptr);
    const int read = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return read > 0 ? read : kDesignDpi;
  }();
  return dpi;
}

int ScaleToScreen(int length) { return ScaleToDpi(length, ScreenDpi()); }

int ScaleFromScreen(int length) { return ScaleFromDpi(length, ScreenDpi()); }

}  // namespace zentalo::platform
