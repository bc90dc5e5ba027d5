#pragma once

#include <cstddef>

#include "platform/controls/control.h"

namespace zentalo::platform {

// An edit control.
class Edit : public Control {
 public:
  using Control::Control;

  // At most `characters` may be typed; 0: as many as the control holds.
  void LimitText(std::size_t characters) const { Send(EM_LIMITTEXT, characters); }
};

}  // namespace zentalo::platform
