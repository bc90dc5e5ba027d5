#include "companion/bridge/device_watcher.h"

namespace zentalo::bridge {

namespace {

// Watches the accepted telephone until it goes; false when the companion
// asked the watch to stop first.
bool WatchUntilGone(DeviceLayer& layer, WatcherHost& host, const ScanResult& scan) {
  const OpenDevice device(layer, scan.device.handle);
  host.StoreDevice(scan.device);
  for (const std::string& event : scan.events) host.Log(event);
  host.PostDeviceAdded();
  while (IsTelephonePresent(layer, scan.device) && host.SoftphoneHeld()) {
    host.Sleep(kWatcherPeriodMs);
    // The companion waits for this thread when it closes, so a telephone
    // that stays plugged in must not keep the thread here.
    if (host.StopRequested()) return false;
  }
  host.ClearDevice();
  return true;
}

}  // namespace

void WatchOnce(DeviceLayer& layer, WatcherHost& host) {
  if (!host.SoftphoneHeld()) return;
  const ScanResult scan = ScanForTelephone(layer);
  if (!scan.accepted) return;
  // The device is closed before its removal is told.
  if (WatchUntilGone(layer, host, scan)) host.PostDeviceRemoved();
}

void RunDeviceWatcher(DeviceLayer& layer, WatcherHost& host) {
  for (;;) {
    WatchOnce(layer, host);
    if (host.StopRequested()) return;
    host.Sleep(kWatcherPeriodMs);
    if (host.StopRequested()) return;
  }
}

}  // namespace zentalo::bridge
