#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "platform/text_edge.h"

// Thin typed wrappers of the system controls the programs drive: each holds
// a control's window, which it does not own, and turns the control's
// messages into calls with their own types, so that callers need neither
// SendMessage nor casts. Copied freely; only the calls the programs make.
namespace zentalo::platform {

class Control {
 public:
  Control() = default;
  explicit Control(HWND hwnd) : hwnd_(hwnd) {}

  HWND hwnd() const { return hwnd_; }

  // The window text, read whole (only a control of this process answers).
  std::string Text() const {
    const int length = GetWindowTextLengthW(hwnd_);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int read = GetWindowTextW(hwnd_, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(read > 0 ? read : 0));
    return Narrow(text);
  }
  void SetText(const std::string& text) const { SetWindowTextW(hwnd_, Widen(text).c_str()); }

  HFONT Font() const { return reinterpret_cast<HFONT>(Send(WM_GETFONT)); }
  // The control keeps `font` without owning it: it must outlive its use.
  void SetFont(HFONT font, bool redraw) const { Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw ? TRUE : FALSE); }
  // Stops painting while many changes are made, and starts it again.
  void SetRedraw(bool redraw) const { Send(WM_SETREDRAW, redraw ? TRUE : FALSE); }

 protected:
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return SendMessageW(hwnd_, message, wParam, lParam);
  }

 private:
  HWND hwnd_ = nullptr;
};

}  // namespace zentalo::platform
