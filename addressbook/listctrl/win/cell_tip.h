#pragma once

#include <windows.h>

#include <string>

#include "platform/window.h"

namespace zentalo::addressbook {

// The tooltip that shows a clipped cell's whole text over the cell. It takes
// the mouse while shown: moving inside the cell keeps it, anything else
// hides it and passes the movement, click or key on to where it belongs.
class CCellTip : public zentalo::platform::MessageMapped<CCellTip> {
 public:
  static constexpr char kClassName[] = "RUruListTip";

  // Creates the hidden tip window owned by `list`.
  bool Create(HWND list);
  // Shows `text` over `cell` (list coordinates) when it does not fit the
  // cell inside `margin`; false when it was not shown.
  bool ShowTip(const RECT& cell, const std::string& text, int margin);
  void Hide();
  bool visible() const { return hwnd() != nullptr && IsWindowVisible(hwnd()); }
  const std::string& text() const { return text_; }

  static const zentalo::platform::MessageMapEntry<CCellTip> kMessageMap[];

 private:
  LRESULT OnPaint(WPARAM, LPARAM);
  LRESULT OnMouseMove(WPARAM, LPARAM lParam);
  LRESULT OnButton(WPARAM, LPARAM lParam);
  LRESULT OnKey(WPARAM, LPARAM);
  LRESULT OnMouseActivate(WPARAM, LPARAM);
  LRESULT OnCaptureChanged(WPARAM, LPARAM);

  // Passes a mouse message at a point of this window on to the window
  // under it, in that window's coordinates.
  void PassOn(UINT message, WPARAM wParam, POINT ownPoint);

  HWND list_ = nullptr;
  std::string text_;
  // The cell, in this window's coordinates: moving inside keeps the tip.
  RECT cellArea_{};
  UINT lastMessage_ = 0;
};

}  // namespace zentalo::addressbook
