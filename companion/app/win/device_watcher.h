#pragma once

#include <windows.h>

#include <memory>

#include "companion/app/companion_log.h"
#include "companion/app/companion_state.h"
#include "companion/bridge/device_layer.h"
#include "companion/bridge/device_watcher.h"
#include "platform/scoped_handle.h"
#include "platform/worker_thread.h"

// The device watcher's thread: finds the USB telephone while a softphone
// window is held and posts WM_DEVICE_ADDED / WM_DEVICE_REMOVED to the call
// status window. The loop itself is bridge::RunDeviceWatcher; this class
// gives it the thread, the state, the log and the window.
namespace zentalo::companion {

class DeviceWatcher : private bridge::WatcherHost {
 public:
  DeviceWatcher(CompanionState& state, CompanionLog& log) : state_(state), log_(log) {}
  DeviceWatcher(const DeviceWatcher&) = delete;
  DeviceWatcher& operator=(const DeviceWatcher&) = delete;
  // Asks the thread to end and waits for it: it uses the state and the log.
  ~DeviceWatcher() override;

  // Starts the thread with time-critical priority. The telephone backend is
  // the simulated one when the command line names a device file.
  bool Start(HWND callStatusWindow);
  // Sets the watcher stop flag and wakes the thread from its wait.
  void RequestStop();

  // Time between scans and between presence checks.
  static constexpr DWORD kPeriodMs = 3000;

 private:
  // bridge::WatcherHost.
  bool SoftphoneHeld() override;
  bool StopRequested() override;
  // Sleeps, or less when asked to stop.
  void Sleep(int milliseconds) override;
  void Log(const std::string& event) override;
  void StoreDevice(const bridge::AcceptedDevice& device) override;
  void ClearDevice() override;
  void PostDeviceAdded() override;
  void PostDeviceRemoved() override;

  CompanionState& state_;
  CompanionLog& log_;
  HWND window_ = nullptr;
  platform::ScopedHandle wake_;
  std::unique_ptr<bridge::DeviceLayer> devices_;
  // Last: it goes first, waiting for the thread that uses the rest.
  platform::WorkerThread thread_;
};

}  // namespace zentalo::companion
