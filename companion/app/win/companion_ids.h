#pragma once

#include <windows.h>

// Private window messages and timer ids of the call status window.
namespace zentalo::companion {

// Posted by the device watcher, wParam 0 and lParam 0.
inline constexpr UINT WM_DEVICE_ADDED = 0x1400;
inline constexpr UINT WM_DEVICE_REMOVED = 0x1401;
// The tray icon's notification; lParam is the mouse message.
inline constexpr UINT WM_TRAY_NOTIFY = 0x401;
// A worker thread logged: the hidden state line control takes the new line
// on the user-interface thread, since workers never touch the controls.
inline constexpr UINT WM_STATE_LINE_CHANGED = WM_APP + 0x10;

// All timers are one-shot: each handler re-arms its timer explicitly.
inline constexpr UINT_PTR DIAL_STEP_TIMER = 10;
inline constexpr UINT_PTR SOFTPHONE_POLL_TIMER = 13;
inline constexpr UINT_PTR SOFTPHONE_SHOW_TIMER = 18;

}  // namespace zentalo::companion
