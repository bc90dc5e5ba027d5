#pragma once

#include <windows.h>

#include <string>

#include "companion/bridge/dial_sequence.h"
#include "platform/one_shot_timer.h"

// Dialing on the window system: two one-shot timers of the call status
// window, the softphone's keypad widgets clicked with posted mouse
// messages, the address book hidden and an off-screen softphone asked back.
namespace zentalo::bridge {

// The timers' ids on the call status window.
inline constexpr UINT_PTR kDialStepTimerId = 10;
inline constexpr UINT_PTR kSoftphoneShowTimerId = 18;

// What the dialer needs from the companion.
class DialerActions {
 public:
  virtual ~DialerActions() = default;
  // The cleaned number being dialed, for the companion state.
  virtual void ShowDialNumber(const std::string& number) = 0;
  // The country of the line dialed through, from the settings.
  virtual const phone::PhoneRegion& HomeLine() = 0;
  // The softphone window the poll holds; null when none.
  virtual HWND HeldSoftphone() = 0;
  // The address book's window made non-topmost, shown, then hidden.
  virtual void HideAddressBook() = 0;
};

class SoftphoneDialer : private DialActions {
 public:
  explicit SoftphoneDialer(DialerActions& companion) : companion_(companion) {}
  SoftphoneDialer(const SoftphoneDialer&) = delete;
  SoftphoneDialer& operator=(const SoftphoneDialer&) = delete;

  // The window whose WM_TIMER carries the dialing timers.
  void SetTimerWindow(HWND window) {
    step_.SetWindow(window);
    show_.SetWindow(window);
  }
  // For WM_TIMER: true when `id` is one of the dialing timers, whose tick
  // has then run.
  bool OnTimer(UINT_PTR id);

  // DIAL (an empty number ends a dial in progress).
  void Start(const std::string& number) { sequence_.Start(number); }
  // STOPDIALING, also while the dial waits for the softphone.
  void Stop() { sequence_.Stop(); }
  // A new incoming call.
  void StopForIncomingCall() { sequence_.StopForIncomingCall(); }
  // Closing.
  void Cancel() { sequence_.Cancel(); }

 private:
  void ShowDialNumber(const std::string& number) override { companion_.ShowDialNumber(number); }
  void HideAddressBook() override { companion_.HideAddressBook(); }
  const phone::PhoneRegion& HomeLine() override { return companion_.HomeLine(); }
  SoftphoneView LookForSoftphone() override;
  void RelaunchSoftphone() override;
  void PressKeypadWidget(int widget) override;
  void StartTimer(DialTimer timer, unsigned milliseconds) override;
  void StopTimer(DialTimer timer) override;
  platform::OneShotTimer& TimerFor(DialTimer timer) { return timer == DialTimer::kStep ? step_ : show_; }

  DialerActions& companion_;
  platform::OneShotTimer step_{nullptr, kDialStepTimerId};
  platform::OneShotTimer show_{nullptr, kSoftphoneShowTimerId};
  // The softphone window the last look found.
  HWND found_ = nullptr;
  DialSequence sequence_{*this};
};

}  // namespace zentalo::bridge
