#pragma once

#include <windows.h>

#include <string>

namespace zentalo::companion {

// Shows the running address book, or starts it for `userId` from
// `programFolder` and waits for its window (1000 ms steps, at most ten);
// then brings it forward at its place and size. Returns the window, or null
// when none turned up.
HWND ShowAddressBook(const std::string& programFolder, const std::string& userId);

}  // namespace zentalo::companion
