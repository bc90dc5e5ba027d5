#include "companion/bridge/softphone_rules.h"

#include "companion/bridge/softphone_interface.h"

namespace zentalo::bridge {

bool IsSoftphoneWindow(std::string_view title, std::string_view className, std::uint32_t style) {
  constexpr std::uint32_t kAllThree = softphone::kStyleMinimizeBox | softphone::kStyleSysMenu | softphone::kStylePopup;
  return title == softphone::kWindowTitle && className.find(softphone::kWindowClass) != std::string_view::npos &&
         (style & kAllThree) == kAllThree;
}

unsigned NextPollPeriodMs(bool softphoneHeld) { return softphoneHeld ? 100 : 1000; }

bool HookWithRetries(const std::function<bool()>& tryHook, const std::function<void(int)>& wait) {
  for (int attempt = 0; attempt < kHookTries; ++attempt) {
    if (tryHook()) return true;
    wait(kHookRetryWaitMs);
  }
  return false;
}

}  // namespace zentalo::bridge
