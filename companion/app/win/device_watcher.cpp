#include "companion/app/win/device_watcher.h"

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

void DeviceWatcher::WaitOnePeriod() {
  if (wake_ != nullptr) {
    WaitForSingleObject(wake_, kPeriodMs);
  } else {
    Sleep(kPeriodMs);
  }
}

void DeviceWatcher::Run() {
  while (!state_.watcherStop) {
    // The scan for the telephone (while a softphone window is held) and the
    // presence check go here.
    WaitOnePeriod();
  }
}

}  // namespace zentalo::companion
