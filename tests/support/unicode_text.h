#pragma once

#include <windows.h>

#include <string>

// The tests keep text in UTF-8, as the programs do, and read and write the
// programs' windows through the wide messages, as a screen reader does.
namespace zentalo::testing {

std::wstring WideOf(const std::string& utf8);
std::string Utf8Of(const std::wstring& wide);

// A window's text (WM_GETTEXT), of this process or another.
std::string WindowTextOf(HWND window);
// Sets it (WM_SETTEXT), as a paste does.
void SetWindowTextOf(HWND window, const std::string& utf8);

}  // namespace zentalo::testing
