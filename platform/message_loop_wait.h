#pragma once

#include <windows.h>

#include <functional>

// Waiting on a user-interface thread without holding it: the thread's
// message loop keeps running while the wait lasts, so its windows go on
// answering other programs, timers keep firing and input is handled.
namespace zentalo::platform {

enum class WaitEnd {
  kSignalled,  // the handle was signalled
  kStopped,    // the stop condition held
  kTimedOut,   // the time was up
  kQuit,       // WM_QUIT arrived; it has been posted again for the outer loop
};

// Waits up to `timeoutMs` for `handle` (null: for the time alone) while
// dispatching every message of this thread: sent and posted messages,
// timers, input and painting, with the dialog keys of the dialog a message
// is for. `stop` (may be empty) is checked before waiting and after every
// message handled, never on a clock of its own, so it suits flags that the
// handled messages set. A message handled here may start a wait of its own;
// that inner wait ends before this one can.
WaitEnd WaitWithMessageLoop(HANDLE handle, DWORD timeoutMs, const std::function<bool()>& stop = {});

// The waits of one user-interface thread, all ended together when its
// window closes: after AbandonAll every wait under way returns kStopped at
// once, and every later one without waiting.
class MessageLoopWaits {
 public:
  MessageLoopWaits() = default;
  MessageLoopWaits(const MessageLoopWaits&) = delete;
  MessageLoopWaits& operator=(const MessageLoopWaits&) = delete;

  WaitEnd Wait(HANDLE handle, DWORD timeoutMs);
  // A pause of `milliseconds`; false when it was abandoned (or WM_QUIT came).
  bool Pause(DWORD milliseconds);
  void AbandonAll() { abandoned_ = true; }
  bool abandoned() const { return abandoned_; }

 private:
  bool abandoned_ = false;
};

}  // namespace zentalo::platform
