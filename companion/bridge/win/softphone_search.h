#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

// Softphone discovery on the window system: the z-order walk and the hook
// installation of the poll timer's tick.
namespace zentalo::bridge {

// Starts at the first top-level "QWidget" titled `firstTitle` and walks the
// following top-level windows in z-order; the first for which `matches`
// holds, given its title, class and style. Null when none.
HWND WalkSoftphoneWindows(
    const char* firstTitle,
    const std::function<bool(HWND window, const char* title, const char* className, std::uint32_t style)>& matches);

// Starts at the first top-level "QWidget" titled "magicJack" and walks the
// following top-level windows in z-order; the first that passes
// IsSoftphoneWindow is the softphone window. Null when none.
HWND FindSoftphoneWindow();

// The top-level "Static" window titled "CSJHandsetDriverWnd".
bool HandsetDriverWindowExists();

// How a tick installs the hooks on a newly found window and waits between
// tries. `install` answers whether the hooks went in; `wait` waits the
// given milliseconds and answers false when the tries must stop (the
// companion is closing).
struct SoftphoneHooking {
  std::function<bool(HWND notifyWindow, HWND softphoneWindow)> install;
  std::function<bool(int milliseconds)> wait;
};

// keyrelay's setMyHook, or a refusal every time when `hookAlwaysFails` (the
// failing-hook stand-in); with `wait` between tries.
SoftphoneHooking KeyrelayHooking(bool hookAlwaysFails, std::function<bool(int)> wait);

// One tick of the softphone poll timer up to the choice of the window to hold:
// searches, keeps the held window while only the handset driver window is
// left, and hooks a newly found window (up to ten tries a second apart,
// "Hok" or "Hretry"). `hold` is called with the window to hold before the
// hooks are installed, and with null after ten failures or when the tries
// were stopped (then nothing is logged). Returns the window now held.
HWND PollSoftphone(HWND callStatusWindow, HWND held, const SoftphoneHooking& hooking,
                   const std::function<void(HWND)>& hold, const std::function<void(const std::string&)>& log);

}  // namespace zentalo::bridge
