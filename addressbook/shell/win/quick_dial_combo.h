#pragma once

#include <windows.h>

#include <string>

#include "platform/window.h"

// The quick-dial search box in the toolbar: a sorted, always-open combo box
// whose edit field takes the start of a name.
class CQuickDialCombo : public zentalo::platform::Window {
 public:
  // Creates the box as a child of `toolbar` in `rect` with the search box's
  // id, and clicks it once, as the user would, when it is created.
  bool Create(HWND toolbar, const RECT& rect);
  HWND EditWindow() const;
  void SetEditText(const std::string& text);
  std::string EditText() const;
  // Posts a left-button press and release at the edit field's top-left
  // corner, handled after whatever runs now.
  void ClickEdit();
};
