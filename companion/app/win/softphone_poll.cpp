#include "companion/app/win/softphone_poll.h"

#include "companion/app/win/this_start.h"
#include "companion/bridge/softphone_rules.h"

namespace zentalo::companion {

SoftphonePoll::SoftphonePoll(CompanionState& state, platform::MessageLoopWaits& waits, IncomingCallWatch& calls,
                             IncomingCallActions& companion)
    : state_(state),
      waits_(waits),
      calls_(calls),
      companion_(companion),
      hooking_(bridge::KeyrelayHooking(ThisStart().hookAlwaysFails, [this](int ms) { return waits_.Pause(ms); })),
      timer_(nullptr, bridge::kPollTimerId) {}

void SoftphonePoll::Start(HWND window) {
  window_ = window;
  timer_.SetWindow(window);
  timer_.Start(bridge::kFirstPollMs);
}

bool SoftphonePoll::OnTimer(UINT_PTR id) {
  if (!timer_.Expired(id)) return false;
  Tick();
  return true;
}

void SoftphonePoll::Tick() {
  const HWND held = bridge::PollSoftphone(
      window_, static_cast<HWND>(state_.softphoneWindow.load()), hooking_,
      [this](HWND softphone) { state_.softphoneWindow = softphone; },
      [this](const std::string& event) { companion_.LogEvent(event); });
  // The companion closed while the hook tries waited.
  if (waits_.abandoned()) return;
  if (held != nullptr) calls_.Tick(window_);
  if (waits_.abandoned()) return;
  timer_.Start(bridge::NextPollPeriodMs(held != nullptr));
}

}  // namespace zentalo::companion
