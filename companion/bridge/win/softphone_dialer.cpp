#include "companion/bridge/win/softphone_dialer.h"

#include "common/protocol/softphone_interface.h"
#include "common/win/command_channel.h"
#include "companion/bridge/win/softphone_search.h"

namespace zentalo::bridge {
namespace {

UINT_PTR TimerId(DialTimer timer) { return timer == DialTimer::kStep ? kDialStepTimerId : kSoftphoneShowTimerId; }

// The widget is looked up afresh for each message: the softphone may have
// rebuilt its keypad in between. Not found: the message goes nowhere.
void PostToWidget(HWND softphone, const std::string& title, UINT message) {
  if (softphone == nullptr) return;
  if (HWND widget = FindWindowExA(softphone, nullptr, softphone::kWidgetClass, title.c_str())) {
    PostMessageA(widget, message, 0, 0);
  }
}

}  // namespace

std::string SoftphoneDialer::DialNumber() { return sources_.readNumber(); }

void SoftphoneDialer::SetDialNumber(const std::string& number) { sources_.writeNumber(number); }

void SoftphoneDialer::HideAddressBook() {
  HWND addressBook = FindAddressBookWindow();
  if (addressBook == nullptr) return;
  SetWindowPos(addressBook, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  ShowWindow(addressBook, SW_HIDE);
}

SoftphoneView SoftphoneDialer::LookForSoftphone() {
  found_ = FindSoftphoneWindow();
  RECT rect{};
  if (found_ == nullptr || !GetWindowRect(found_, &rect)) return SoftphoneView::kNotFound;
  return rect.top < 0 ? SoftphoneView::kOffScreen : SoftphoneView::kOnScreen;
}

void SoftphoneDialer::RelaunchSoftphone() {
  if (found_ != nullptr) PostMessageA(found_, softphone::kRelaunchMessage, 0, 0);
}

void SoftphoneDialer::PressKeypadWidget(int widget) {
  const std::string title = std::to_string(widget);
  HWND held = sources_.heldSoftphone();
  PostToWidget(held, title, WM_LBUTTONDOWN);
  PostToWidget(held, title, WM_LBUTTONUP);
}

void SoftphoneDialer::StartTimer(DialTimer timer, unsigned milliseconds) {
  if (window_ != nullptr) SetTimer(window_, TimerId(timer), milliseconds, nullptr);
}

void SoftphoneDialer::StopTimer(DialTimer timer) {
  if (window_ != nullptr) KillTimer(window_, TimerId(timer));
}

}  // namespace zentalo::bridge
