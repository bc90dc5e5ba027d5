#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "platform/controls/control.h"

namespace zentalo::platform {

// A status bar of parts counted from 0, left to right.
class StatusBar : public Control {
 public:
  using Control::Control;

  // Fits the bar to its parent's client area.
  void FitToParent() const { Send(WM_SIZE); }
  // `rightEdges` in client coordinates, one per part; -1 runs the last
  // part to the bar's right end.
  void SetParts(const int* rightEdges, int count) const {
    Send(SB_SETPARTS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(rightEdges));
  }
  void SetPartText(int part, const std::string& text) const {
    const std::wstring wide = Widen(text);
    Send(SB_SETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(wide.c_str()));
  }
  std::string PartText(int part) const {
    const LRESULT length = LOWORD(Send(SB_GETTEXTLENGTHW, static_cast<WPARAM>(part)));
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    Send(SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return Narrow(text);
  }
};

}  // namespace zentalo::platform
