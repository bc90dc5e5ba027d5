#pragma once

// Lengths in pixels that the programs define for 96 DPI (Windows' 100 %)
// and scale to the screen's DPI: toolbar images, row heights, column widths
// kept in the settings file. Both directions round to the nearest pixel, so
// that for any DPI of 96 or more a length scaled up and back down is the
// length it was (a width saved at 144 DPI reads back unchanged).
namespace zentalo {

inline constexpr int kDesignDpi = 96;

// `length` (which may be negative, as a font's height) at `dpi`.
constexpr int ScaleToDpi(int length, int dpi) {
  const long long scaled = static_cast<long long>(length) * dpi;
  const long long half = kDesignDpi / 2;
  return static_cast<int>(scaled >= 0 ? (scaled + half) / kDesignDpi : -((-scaled + half) / kDesignDpi));
}

// The 96-DPI length of `length` pixels at `dpi`; `dpi` below 1 counts as 96.
constexpr int ScaleFromDpi(int length, int dpi) {
  if (dpi < 1) dpi = kDesignDpi;
  const long long scaled = static_cast<long long>(length) * kDesignDpi;
  const long long half = dpi / 2;
  return static_cast<int>(scaled >= 0 ? (scaled + half) / dpi : -((-scaled + half) / dpi));
}

}  // namespace zentalo
