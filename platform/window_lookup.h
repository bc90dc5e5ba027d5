#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

// Finding windows of any process by class and title, and reading their
// names, with 8-bit text through the wide calls. A null `className` or
// `title` matches every window; an empty one only an empty name.
namespace zentalo::platform {

// The first top-level window (FindWindow).
HWND FindTopLevelWindow(const char* className, const char* title);
// The next window after `after` (null: the first) among the top-level
// windows when `parent` is null, else among `parent`'s children (FindWindowEx).
HWND FindNextWindow(HWND parent, HWND after, const char* className, const char* title);

std::string WindowClassName(HWND window);
// The title as the system keeps it, without asking the window: safe for a
// window of another process that hangs. At most 255 characters.
std::string WindowTitle(HWND window);
// Asks the window for its text (WM_GETTEXT, carried across processes); at
// most `maxLength` characters.
std::string AskWindowText(HWND window, std::size_t maxLength);

}  // namespace zentalo::platform
