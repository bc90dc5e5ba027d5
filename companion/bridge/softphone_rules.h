#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

// The rules of softphone discovery that need no window system.
namespace zentalo::bridge {

// A top-level window is the softphone's when its title is exactly
// "magicJack", its class name contains "QWidget" and its style has the
// minimize box, the system menu and the popup bit.
bool IsSoftphoneWindow(std::string_view title, std::string_view className, std::uint32_t style);

// The softphone poll timer: 1 ms at creation, then 100 ms while a softphone
// window is held, 1000 ms otherwise.
inline constexpr unsigned kPollTimerId = 13;
inline constexpr unsigned kFirstPollMs = 1;
unsigned NextPollPeriodMs(bool softphoneHeld);

// The window to hold after a search: the found one; when none was found
// but the handset driver window still exists, the one held so far.
template <class Window>
Window WindowToHold(Window found, bool handsetDriverExists, Window held) {
  if (found == Window{} && handsetDriverExists) return held;
  return found;
}

// Hooking a new softphone window: up to ten tries, each failure followed by
// a one-second wait (the tenth too). `wait` answers false when the tries
// must stop at once (the companion is closing): nothing more is tried.
inline constexpr int kHookTries = 10;
inline constexpr int kHookRetryWaitMs = 1000;
inline constexpr char kHookedEvent[] = "Hok";
inline constexpr char kHookRetryEvent[] = "Hretry";
enum class HookOutcome { kHooked, kGaveUp, kAbandoned };
HookOutcome HookWithRetries(const std::function<bool()>& tryHook, const std::function<bool(int)>& wait);

}  // namespace zentalo::bridge
