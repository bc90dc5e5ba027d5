#include "companion/app/win/device_watcher.h"

#include "companion/app/win/companion_ids.h"
#include "companion/bridge/win/device_backend.h"

namespace zentalo::companion {

DeviceWatcher::~DeviceWatcher() {
  if (thread_ != nullptr) {
    RequestStop();
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
  }
  if (wake_ != nullptr) CloseHandle(wake_);
}

bool DeviceWatcher::Start(HWND callStatusWindow) {
  if (thread_ != nullptr) return true;
  window_ = callStatusWindow;
  devices_ = bridge::CreateDeviceLayer(GetCommandLineA());
  state_.watcherStop = false;
  wake_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  thread_ = CreateThread(nullptr, 0, &DeviceWatcher::ThreadMain, this, CREATE_SUSPENDED, nullptr);
  if (thread_ == nullptr) return false;
  SetThreadPriority(thread_, THREAD_PRIORITY_TIME_CRITICAL);
  ResumeThread(thread_);
  return true;
}

void DeviceWatcher::RequestStop() {
  state_.watcherStop = true;
  if (wake_ != nullptr) SetEvent(wake_);
}

DWORD WINAPI DeviceWatcher::ThreadMain(LPVOID self) {
  static_cast<DeviceWatcher*>(self)->Run();
  return 0;
}

void DeviceWatcher::Run() { bridge::RunDeviceWatcher(*devices_, *this); }

bool DeviceWatcher::SoftphoneHeld() { return state_.softphoneWindow.load() != nullptr; }

bool DeviceWatcher::StopRequested() { return state_.watcherStop; }

void DeviceWatcher::Sleep(int milliseconds) {
  if (wake_ != nullptr) {
    WaitForSingleObject(wake_, static_cast<DWORD>(milliseconds));
  } else {
    ::Sleep(static_cast<DWORD>(milliseconds));
  }
}

void DeviceWatcher::Log(const std::string& event) { log_.LogEvent(event); }

void DeviceWatcher::StoreDevice(const bridge::AcceptedDevice& device) {
  state_.Update([&](StateFields& fields) {
    fields.productId = device.productId;
    fields.userId = device.userId;
    fields.deviceHandle = reinterpret_cast<void*>(device.handle);
    fields.largeReports = device.largeReports;
  });
}

void DeviceWatcher::ClearDevice() {
  state_.Update([](StateFields& fields) {
    fields.deviceHandle = nullptr;
    fields.productId = 0;
    fields.userId.clear();
    fields.ready = false;
  });
}

void DeviceWatcher::PostDeviceAdded() { PostMessageA(window_, WM_DEVICE_ADDED, 0, 0); }

void DeviceWatcher::PostDeviceRemoved() { PostMessageA(window_, WM_DEVICE_REMOVED, 0, 0); }

}  // namespace zentalo::companion
