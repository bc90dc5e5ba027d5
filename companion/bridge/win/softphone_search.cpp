#include "companion/bridge/win/softphone_search.h"

#include <cstdint>
#include <utility>

#include "common/protocol/softphone_interface.h"
#include "companion/bridge/softphone_rules.h"
#include "keyrelay/keyrelay.h"
#include "platform/window_lookup.h"

namespace zentalo::bridge {
namespace {

int Handle32(HWND window) { return static_cast<int>(reinterpret_cast<std::intptr_t>(window)); }

}  // namespace

HWND WalkSoftphoneWindows(
    const char* firstTitle,
    const std::function<bool(HWND window, const char* title, const char* className, std::uint32_t style)>& matches) {
  for (HWND window = platform::FindTopLevelWindow(softphone::kWindowClass, firstTitle); window != nullptr;
       window = GetWindow(window, GW_HWNDNEXT)) {
    const std::string title = platform::WindowTitle(window);
    const std::string className = platform::WindowClassName(window);
    const auto style = static_cast<std::uint32_t>(GetWindowLongW(window, GWL_STYLE));
    if (matches(window, title.c_str(), className.c_str(), style)) return window;
  }
  return nullptr;
}

HWND FindSoftphoneWindow() {
  return WalkSoftphoneWindows(softphone::kWindowTitle, [](HWND, const char* title, const char* className,
                                                          std::uint32_t style) {
    return IsSoftphoneWindow(title, className, style);
  });
}

bool HandsetDriverWindowExists() {
  return platform::FindTopLevelWindow(softphone::kHandsetDriverClass, softphone::kHandsetDriverTitle) != nullptr;
}

SoftphoneHooking KeyrelayHooking(bool hookAlwaysFails, std::function<bool(int)> wait) {
  SoftphoneHooking hooking;
  hooking.wait = std::move(wait);
  if (hookAlwaysFails) {
    hooking.install = [](HWND, HWND) { return false; };
  } else {
    hooking.install = [](HWND notify, HWND softphone) { return setMyHook(Handle32(notify), Handle32(softphone)) == 1; };
  }
  return hooking;
}

HWND PollSoftphone(HWND callStatusWindow, HWND held, const SoftphoneHooking& hooking,
                   const std::function<void(HWND)>& hold, const std::function<void(const std::string&)>& log) {
  const HWND found = WindowToHold(FindSoftphoneWindow(), HandsetDriverWindowExists(), held);
  if (found == held) return held;
  hold(found);
  if (found == nullptr) return nullptr;
  switch (HookWithRetries([&] { return hooking.install(callStatusWindow, found); }, hooking.wait)) {
    case HookOutcome::kHooked:
      log(kHookedEvent);
      return found;
    case HookOutcome::kGaveUp:
      hold(nullptr);
      log(kHookRetryEvent);
      return nullptr;
    case HookOutcome::kAbandoned:
      break;
  }
  hold(nullptr);
  return nullptr;
}

}  // namespace zentalo::bridge
