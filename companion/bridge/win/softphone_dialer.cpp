#include "companion/bridge/win/softphone_dialer.h"

#include "common/protocol/softphone_interface.h"
#include "companion/bridge/win/softphone_search.h"
#include "platform/window_lookup.h"

namespace zentalo::bridge {
namespace {

// The widget is looked up afresh for each message: the softphone may have
// rebuilt its keypad in between. Not found: the message goes nowhere.
void PostToWidget(HWND softphone, const std::string& title, UINT message) {
  if (softphone == nullptr) return;
  if (HWND widget = platform::FindNextWindow(softphone, nullptr, softphone::kWidgetClass, title.c_str())) {
    PostMessageW(widget, message, 0, 0);
  }
}

}  // namespace

bool SoftphoneDialer::OnTimer(UINT_PTR id) {
  if (step_.Expired(id)) {
    sequence_.OnStepTimer();
    return true;
  }
  if (show_.Expired(id)) {
    sequence_.OnShowTimer();
    return true;
  }
  return false;
}

SoftphoneView SoftphoneDialer::LookForSoftphone() {
  found_ = FindSoftphoneWindow();
  RECT rect{};
  if (found_ == nullptr || !GetWindowRect(found_, &rect)) return SoftphoneView::kNotFound;
  return rect.top < 0 ? SoftphoneView::kOffScreen : SoftphoneView::kOnScreen;
}

void SoftphoneDialer::RelaunchSoftphone() {
  if (found_ != nullptr) PostMessageW(found_, softphone::kRelaunchMessage, 0, 0);
}

void SoftphoneDialer::PressKeypadWidget(int widget) {
  const std::string title = std::to_string(widget);
  HWND held = companion_.HeldSoftphone();
  PostToWidget(held, title, WM_LBUTTONDOWN);
  PostToWidget(held, title, WM_LBUTTONUP);
}

void SoftphoneDialer::StartTimer(DialTimer timer, unsigned milliseconds) { TimerFor(timer).Start(milliseconds); }

void SoftphoneDialer::StopTimer(DialTimer timer) { TimerFor(timer).Stop(); }

}  // namespace zentalo::bridge
