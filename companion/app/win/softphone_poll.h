#pragma once

#include <windows.h>

#include <string>

#include "companion/app/companion_state.h"
#include "companion/app/win/incoming_call_watch.h"
#include "companion/bridge/win/softphone_search.h"
#include "platform/message_loop_wait.h"
#include "platform/one_shot_timer.h"

namespace zentalo::companion {

// The softphone poll on its one-shot timer: finds and hooks the softphone
// window, holds it in the companion state and, while one is held, lets the
// incoming-call watch look for the caller pop-up; then re-arms itself
// (every 100 ms while a softphone is held, every second otherwise).
class SoftphonePoll {
 public:
  SoftphonePoll(CompanionState& state, platform::MessageLoopWaits& waits, IncomingCallWatch& calls,
                IncomingCallActions& companion);
  SoftphonePoll(const SoftphonePoll&) = delete;
  SoftphonePoll& operator=(const SoftphonePoll&) = delete;

  // The first tick, at once, on `window`'s timer.
  void Start(HWND window);
  // For WM_TIMER: true when `id` is the poll's timer, whose tick has run.
  bool OnTimer(UINT_PTR id);
  void Stop() { timer_.Stop(); }

 private:
  void Tick();

  CompanionState& state_;
  platform::MessageLoopWaits& waits_;
  IncomingCallWatch& calls_;
  IncomingCallActions& companion_;
  bridge::SoftphoneHooking hooking_;
  // The call status window: the timer's, and the one the hooks report to.
  HWND window_ = nullptr;
  platform::OneShotTimer timer_;
};

}  // namespace zentalo::companion
