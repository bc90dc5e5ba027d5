#pragma once

#include <windows.h>

// Private window messages of the call status window.
namespace zentalo::companion {

// Posted by the device watcher, wParam 0 and lParam 0.
inline constexpr UINT WM_DEVICE_ADDED = 0x1400;
inline constexpr UINT WM_DEVICE_REMOVED = 0x1401;
// The tray icon's notification; lParam is the mouse message.
inline constexpr UINT WM_TRAY_NOTIFY = 0x401;
// A worker thread logged: the hidden state line control takes the new line
// on the user-interface thread, since workers never touch the controls.
inline constexpr UINT WM_STATE_LINE_CHANGED = WM_APP + 0x10;

// The window's timers are one-shot and belong to the subsystems that use
// them: the softphone poll (bridge::kPollTimerId) and dialing
// (bridge::kDialStepTimerId, bridge::kSoftphoneShowTimerId).

// Zentalo's own: a /dial start waiting for the telephone looks every
// kLinkDialLookMs on this one.
inline constexpr UINT_PTR kLinkDialTimerId = 21;

}  // namespace zentalo::companion
