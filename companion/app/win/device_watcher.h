#pragma once

#include <windows.h>

#include "companion/app/companion_log.h"
#include "companion/app/companion_state.h"

// The device watcher's thread: finds the USB telephone while a softphone
// window is held and posts WM_DEVICE_ADDED / WM_DEVICE_REMOVED to the call
// status window. Only the thread and its stop handling live here so far;
// scanning for the telephone arrives with the device support.
namespace zentalo::companion {

class DeviceWatcher {
 public:
  DeviceWatcher(CompanionState& state, CompanionLog& log) : state_(state), log_(log) {}
  DeviceWatcher(const DeviceWatcher&) = delete;
  DeviceWatcher& operator=(const DeviceWatcher&) = delete;
  // Asks the thread to end and waits for it: it uses the state and the log.
  ~DeviceWatcher();

  // Starts the thread with time-critical priority.
  bool Start(HWND callStatusWindow);
  // Sets the watcher stop flag and wakes the thread from its wait.
  void RequestStop();

  // Time between scans and between presence checks.
  static constexpr DWORD kPeriodMs = 3000;

 private:
  static DWORD WINAPI ThreadMain(LPVOID self);
  void Run();
  // Sleeps one period, or less when asked to stop.
  void WaitOnePeriod();

  CompanionState& state_;
  CompanionLog& log_;
  HWND window_ = nullptr;
  HANDLE thread_ = nullptr;
  HANDLE wake_ = nullptr;
};

}  // namespace zentalo::companion
