#include "companion/bridge/softphone_rules.h"

#include "common/protocol/softphone_interface.h"

namespace zentalo::bridge {

bool IsSoftphoneWindow(std::string_view title, std::string_view className, std::uint32_t style) {
  constexpr std::uint32_t kAllThree = softphone::kStyleMinimizeBox | softphone::kStyleSysMenu | softphone::kStylePopup;
  return title == softphone::kWindowTitle && className.find(softphone::kWindowClass) != std::string_view::npos &&
         (style & kAllThree) == kAllThree;
}

unsigned NextPollPeriodMs(bool softphoneHeld) { return softphoneHeld ? 100 : 1000; }

HookOutcome HookWithRetries(const std::function<bool()>& tryHook, const std::function<bool(int)>& wait) {
  for (int attempt = 0; attempt < kHookTries; ++attempt) {
    if (tryHook()) return HookOutcome::kHooked;
    if (!wait(kHookRetryWaitMs)) return HookOutcome::kAbandoned;
  }
  return HookOutcome::kGaveUp;
}

}  // namespace zentalo::bridge
