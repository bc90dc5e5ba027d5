#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "companion/bridge/dial_sequence.h"

// Dialing on the window system: the call status window's two dialing
// timers, the softphone's keypad widgets clicked with posted mouse
// messages, the address book hidden and an off-screen softphone asked back.
namespace zentalo::bridge {

class SoftphoneDialer : private DialActions {
 public:
  // Where the dial number lives (the companion state, which an incoming
  // call also writes) and which softphone window is held.
  struct Sources {
    std::function<std::string()> readNumber;
    std::function<void(const std::string&)> writeNumber;
    std::function<HWND()> heldSoftphone;
  };

  explicit SoftphoneDialer(Sources sources) : sources_(std::move(sources)) {}
  SoftphoneDialer(const SoftphoneDialer&) = delete;
  SoftphoneDialer& operator=(const SoftphoneDialer&) = delete;

  // The window whose timers DIAL_STEP_TIMER (10) and SOFTPHONE_SHOW_TIMER
  // (18) dialing sets; its WM_TIMER handler calls the two tick functions.
  void SetTimerWindow(HWND window) { window_ = window; }

  // After DIAL stored the dial number.
  void Start() { sequence_.Start(); }
  void OnStepTimer() { sequence_.OnStepTimer(); }
  void OnShowTimer() { sequence_.OnShowTimer(); }
  // STOPDIALING.
  void Stop() { sequence_.Stop(); }
  // Closing.
  void Cancel() { sequence_.Cancel(); }

 private:
  std::string DialNumber() override;
  void SetDialNumber(const std::string& number) override;
  void HideAddressBook() override;
  SoftphoneView LookForSoftphone() override;
  void RelaunchSoftphone() override;
  void PressKeypadWidget(int widget) override;
  void StartTimer(DialTimer timer, unsigned milliseconds) override;
  void StopTimer(DialTimer timer) override;

  Sources sources_;
  HWND window_ = nullptr;
  // The softphone window the last look found.
  HWND found_ = nullptr;
  DialSequence sequence_{*this};
};

}  // namespace zentalo::bridge
