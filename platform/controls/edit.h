#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <string>

#include "platform/controls/control.h"

namespace zentalo::platform {

// An edit control.
class Edit : public Control {
 public:
  using Control::Control;

  // At most `characters` may be typed; 0: as many as the control holds.
  // A Unicode edit counts UTF-16 units.
  void LimitText(std::size_t characters) const { Send(EM_LIMITTEXT, characters); }
  // Selects the whole text, so that what is typed next replaces it.
  void SelectAll() const { Send(EM_SETSEL, 0, -1); }
  // The grey hint shown while the field is empty.
  void SetCueBanner(const std::string& text) const {
    const std::wstring wide = Widen(text);
    Send(EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(wide.c_str()));
  }
};

}  // namespace zentalo::platform
