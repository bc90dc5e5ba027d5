#pragma once

#include <string>

#include "companion/bridge/device_layer.h"
#include "companion/bridge/device_scan.h"

// The device watcher's loop: scan every 3 s while a softphone window is
// held; once the telephone is accepted, check every 3 s that it is still
// there; report arrival and departure in pairs.
namespace zentalo::bridge {

inline constexpr int kWatcherPeriodMs = 3000;

// What the loop needs from the companion.
class WatcherHost {
 public:
  virtual ~WatcherHost() = default;
  virtual bool SoftphoneHeld() = 0;
  virtual bool StopRequested() = 0;
  virtual void Sleep(int milliseconds) = 0;
  virtual void Log(const std::string& event) = 0;
  // Writes product id, user id, device handle and report size flag under
  // the state lock.
  virtual void StoreDevice(const AcceptedDevice& device) = 0;
  // No device handle, product id 0, user id empty, ready flag 0; under the lock.
  virtual void ClearDevice() = 0;
  virtual void PostDeviceAdded() = 0;
  virtual void PostDeviceRemoved() = 0;
};

// Runs until the host asks it to stop. The stop is also seen between
// presence checks: the handle is then released and nothing more is posted,
// since the companion is closing and waits for this thread.
void RunDeviceWatcher(DeviceLayer& layer, WatcherHost& host);

// One turn of the loop without the closing sleep: a scan when a softphone
// window is held and, after an arrival, the presence checks until the
// telephone or the softphone window has gone.
void WatchOnce(DeviceLayer& layer, WatcherHost& host);

}  // namespace zentalo::bridge
