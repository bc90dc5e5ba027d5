#pragma once

#include <windows.h>

#include <string>

// Every message box of the programs goes through here, so that in-process
// tests can observe and answer them instead of blocking on a real one.
namespace zentalo::platform {

using MessageBoxHandler = int (*)(HWND owner, const std::string& text,
                                  const std::string& caption, UINT type);

int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption,
                   UINT type = MB_OK);

// Replaces the handler (nullptr restores the real message box) and returns
// the previous one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace zentalo::platform
