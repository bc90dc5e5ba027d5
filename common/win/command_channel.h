#pragma once

#include <windows.h>

#include <string>

#include "common/protocol/window_names.h"

// The command channel on Win32: a synchronous WM_COPYDATA whose block is the
// command text with its NUL (cbData = length + 1), in the system's code page
// (dwData 0) or, when that cannot hold it, in UTF-8 (see
// EncodeCommandBlock).
namespace zentalo {

// Sends and waits until the receiver has handled the text; true when the
// receiver answered that it took it (the companion's call status window
// answers FALSE for a command its ready gate drops; most senders ignore
// this). A null window drops the command without a report.
bool SendCommand(HWND target, const std::string& text, WPARAM wParam = 0);

// The companion's call status window, looked up afresh for every command.
HWND FindCallStatusWindow();

// The address book's main window: its exact title, any class but a dialog
// box's (the address book's message boxes have the same title).
HWND FindAddressBookWindow();

// The command text of a received WM_COPYDATA (lParam), read only within the
// block's bounds; see ReadCommandBlock for the rule on malformed blocks.
std::string ReadCommandText(LPARAM copyDataLParam);

}  // namespace zentalo
