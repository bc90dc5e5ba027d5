/*
 * Runs the bridge's device loop on its own thread and serves its callbacks. What the loop finds
 * goes into the shared state, and posted messages tell the call status window. Stopping takes both
 * a flag and an event.
 */
#include "companion/app/win/device_watcher.h"

#include "companion/app/win/companion_ids.h"
#include "companion/app/win/this_start.h"
#include "companion/bridge/win/device_backend.h"

namespace zentalo::companion {

DeviceWatcher::~DeviceWatcher() {
  if (thread_.handle() != nullptr) RequestStop();
  thread_.Join();
}

bool DeviceWatcher::Start(HWND callStatusWindow) {
  // A second start must not replace the devices and event the running thread uses.
  if (thread_.handle() != nullptr) return true;
  window_ = callStatusWindow;
  devices_ = bridge::CreateDeviceLayer(ThisStart().simulatedTelephoneFile);
  state_.watcherStop = false;
  // Manual reset: once set, it cuts short every later Sleep as well.
  wake_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  return thread_.Start([this] { bridge::RunDeviceWatcher(*devices_, *this); }, THREAD_PRIORITY_TIME_CRITICAL);
}

void DeviceWatcher::RequestStop() {
  // Flag before event, so the woken thread already sees the stop.
  state_.watcherStop = true;
  if (wake_) SetEvent(wake_.get());
}

bool DeviceWatcher::SoftphoneHeld() { return state_.softphoneWindow.load() != nullptr; }

bool DeviceWatcher::StopRequested() { return state_.watcherStop; }

void DeviceWatcher::Sleep(int milliseconds) {
  if (wake_) {
    WaitForSingleObject(wake_.get(), static_cast<DWORD>(milliseconds));
  } else {
    ::Sleep(static_cast<DWORD>(milliseconds));
  }
}

void DeviceWatcher::Log(const std::string& event) { log_.LogEvent(event); }

void DeviceWatcher::StoreDevice(const bridge::AcceptedDevice& device) {
  state_.Update([&](StateFields& fields) {
    fields.productId = device.productId;
    fields.userId = device.userId;
  });
}

void DeviceWatcher::ClearDevice() {
  state_.Update([](StateFields& fields) {
    fields.productId = 0;
    fields.userId.clear();
    fields.ready = false;
  });
}

// Posted, not sent, so the watcher never waits for the user-interface thread, which may itself be
// waiting in Join.
void DeviceWatcher::PostDeviceAdded() { PostMessageW(window_, WM_DEVICE_ADDED, 0, 0); }

void DeviceWatcher::PostDeviceRemoved() { PostMessageW(window_, WM_DEVICE_REMOVED, 0, 0); }

}  // namespace zentalo::companion
