#pragma once

#include <windows.h>

// A window timer that fires once: the handler of WM_TIMER calls Expired()
// (which kills it) and starts it again when it wants another tick. Killed
// when the object goes away.
namespace zentalo::platform {

class OneShotTimer {
 public:
  OneShotTimer(HWND window, UINT_PTR id) : window_(window), id_(id) {}
  OneShotTimer(const OneShotTimer&) = delete;
  OneShotTimer& operator=(const OneShotTimer&) = delete;
  ~OneShotTimer() { Stop(); }

  bool running() const { return running_; }
  void SetWindow(HWND window) {
    Stop();
    window_ = window;
  }

  // (Re)starts the timer: it fires once after `milliseconds`.
  bool Start(UINT milliseconds) {
    running_ = window_ != nullptr && SetTimer(window_, id_, milliseconds, nullptr) != 0;
    return running_;
  }
  void Stop() {
    if (running_ && IsWindow(window_)) KillTimer(window_, id_);
    running_ = false;
  }
  // For the WM_TIMER handler: true when `id` is this timer, which is then
  // stopped until started again.
  bool Expired(UINT_PTR id) {
    if (id != id_) return false;
    Stop();
    return true;
  }

 private:
  HWND window_;
  UINT_PTR id_;
  bool running_ = false;
};

}  // namespace zentalo::platform
