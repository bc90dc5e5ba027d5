#pragma once

#include <windows.h>

#include <string>

// The softphone's caller pop-up on the window system.
namespace zentalo::bridge {

// Starts at the first top-level "QWidget" with an empty title and walks the
// following top-level windows in z-order; the first that passes
// IsIncomingCallWindow (title, class, style, outer size) is the pop-up.
// Null when none.
HWND FindIncomingCallWindow();

// The pop-up's top edge; 0 when it has gone (nothing left to wait for).
int CallWindowTop(HWND callWindow);

// The texts of its third and fourth children (in child order), read with
// WM_GETTEXT into 32-byte buffers; empty for a child that is missing.
void ReadCallWindowTexts(HWND callWindow, std::string& third, std::string& fourth);

}  // namespace zentalo::bridge
