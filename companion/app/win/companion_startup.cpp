// The telephone's arrival and departure, and the start-up sequence that
// its arrival runs on a thread of its own.
#include <objbase.h>

#include "companion/app/win/companion_core.h"
#include "companion/app/win/system_info.h"
#include "resources/zentaloplugin_resource.h"

namespace zentalo::companion {
namespace {

constexpr char kNotReadyTip[] = "ZentaloPlugin (Please plug in and start MJ)";
constexpr char kInitializingTip[] = "ZentaloPlugin (Initializing)";
constexpr char kReadyTip[] = "ZentaloPlugin (Ready)";

}  // namespace

CompanionCore::~CompanionCore() {
  std::lock_guard<std::mutex> lock(startupMutex_);
  startupThreads_.clear();  // each waits for its sequence
}

void CompanionCore::OnDeviceAdded() {
  tray_.Show(IDI_ZENTALOPLUGIN_INITIALIZING, kInitializingTip);
  StartStartupSequence();
  std::string version;
  if (ReadSoftphoneVersion(&version)) {
    state_.Update([&](StateFields& fields) { fields.softphoneVersion = version; });
  }
  LogEvent("DeviceAdded");
}

void CompanionCore::OnDeviceRemoved() {
  ShowWindow(window_.load(), SW_HIDE);
  addressBook_.Close();
  // Whatever was being dialed is dropped with the telephone.
  dialer_.Stop();
  state_.Update([](StateFields& fields) {
    fields.dialNumber.clear();
    fields.incomingCall = 0;
    fields.reservedCs = 0;
    fields.reservedOf = 0;
    fields.productId = 0;
    // The watcher has cleared it before posting; clearing it here as well
    // keeps the gate shut whenever the telephone is reported gone.
    fields.ready = false;
  });
  tray_.Show(IDI_ZENTALOPLUGIN_NOT_READY, kNotReadyTip);
  LogEvent("DeviceRemoved");
}

void CompanionCore::StartStartupSequence() {
  std::lock_guard<std::mutex> lock(startupMutex_);
  // Forget the sequences that have ended.
  for (auto it = startupThreads_.begin(); it != startupThreads_.end();) {
    it = (*it)->Ended() ? startupThreads_.erase(it) : it + 1;
  }
  auto thread = std::make_unique<platform::WorkerThread>();
  const bool started = thread->Start([this] {
    // The shell may hand the open to extensions that need COM.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    RunStartupSequence();
    if (SUCCEEDED(com)) CoUninitialize();
  });
  if (started) startupThreads_.push_back(std::move(thread));
}

void CompanionCore::RunStartupSequence() {
  {
    const std::lock_guard<std::mutex> lock(closeMutex_);
    if (closing_) return;
    LogEvent("DataFilePath:" + programFolder_);
    state_.SetReady(true);
    tray_.Show(IDI_ZENTALOPLUGIN_READY, kReadyTip);
  }
  if (!addressBook_.Running()) addressBook_.Start(state_.UserId(), StartShown::kHidden);
}

}  // namespace zentalo::companion
