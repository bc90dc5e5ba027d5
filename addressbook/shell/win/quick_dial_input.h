#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "platform/application.h"

namespace zentalo::addressbook {

class CQuickDialCombo;

// The search box's watch over every queued message addressed to it, its
// edit field or its list, before the message is dispatched: Enter or a
// left-button double click dials the selected entry; any other message
// reports a newly selected entry's contact, so that the contact list
// scrolls along with the box.
class QuickDialInput : public zentalo::platform::MessageFilter {
 public:
  explicit QuickDialInput(CQuickDialCombo& box) : box_(box) {}

  // Watches the user-interface thread's messages until Stop.
  void Start();
  void Stop();

  void SetContactSelectedHandler(std::function<void(std::uint32_t contactIndex)> handler) {
    contactSelected_ = std::move(handler);
  }
  void ForgetLastSelection() { lastSeenSelection_ = -1; }

  bool PreTranslate(MSG& message) override;

 private:
  bool IsForTheBox(HWND window) const;

  CQuickDialCombo& box_;
  std::function<void(std::uint32_t)> contactSelected_;
  // The entry seen selected last; -1 when none yet.
  int lastSeenSelection_ = -1;
  bool watching_ = false;
};

}  // namespace zentalo::addressbook
