#include "companion/bridge/device_watcher.h"

namespace zentalo::bridge {

void WatchOnce(DeviceLayer& layer, WatcherHost& host) {
  if (!host.SoftphoneHeld()) return;
  const ScanResult scan = ScanForTelephone(layer);
  if (!scan.accepted) return;
  host.StoreDevice(scan.device);
  for (const std::string& event : scan.events) host.Log(event);
  host.PostDeviceAdded();
  while (IsTelephonePresent(layer, scan.device) && host.SoftphoneHeld()) {
    host.Sleep(kWatcherPeriodMs);
    // The companion waits for this thread when it closes, so a telephone
    // that stays plugged in must not keep the thread here.
    if (host.StopRequested()) {
      layer.Close(scan.device.handle);
      return;
    }
  }
  host.ClearDevice();
  layer.Close(scan.device.handle);
  host.PostDeviceRemoved();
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
