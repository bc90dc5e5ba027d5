#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstddef>

#include "platform/controls/control.h"

namespace zentalo::platform {

// A toolbar. Buttons are found by their command id or counted by their
// place from 0.
class Toolbar : public Control {
 public:
  using Control::Control;

  // First of all: the size of TBBUTTON this program was built with.
  void SetButtonStructSize() const { Send(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON)); }
  void SetBitmapSize(int width, int height) const { Send(TB_SETBITMAPSIZE, 0, MAKELPARAM(width, height)); }
  // The toolbar keeps `images` without owning them.
  void SetImageList(HIMAGELIST images) const { Send(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images)); }
  void SetButtonSize(int width, int height) const { Send(TB_SETBUTTONSIZE, 0, MAKELPARAM(width, height)); }
  bool AddButtons(const TBBUTTON* buttons, std::size_t count) const {
    return Send(TB_ADDBUTTONSW, count, reinterpret_cast<LPARAM>(buttons)) != 0;
  }
  void InsertButton(int place, const TBBUTTON& button) const {
    Send(TB_INSERTBUTTONW, static_cast<WPARAM>(place), reinterpret_cast<LPARAM>(&button));
  }
  void DeleteButton(int place) const { Send(TB_DELETEBUTTON, static_cast<WPARAM>(place)); }
  // The place of the button with `command`, or -1.
  int CommandToIndex(int command) const { return static_cast<int>(Send(TB_COMMANDTOINDEX, command)); }
  // The button's rectangle in toolbar coordinates; empty for no button.
  RECT ItemRect(int place) const {
    RECT rect{};
    Send(TB_GETITEMRECT, static_cast<WPARAM>(place), reinterpret_cast<LPARAM>(&rect));
    return rect;
  }
  void EnableButton(int command, bool enabled) const { Send(TB_ENABLEBUTTON, command, MAKELPARAM(enabled ? TRUE : FALSE, 0)); }
  // Fits the toolbar to its parent's width.
  void AutoSize() const { Send(TB_AUTOSIZE); }
};

}  // namespace zentalo::platform
