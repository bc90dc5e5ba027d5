#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

// A notification-area icon (Shell_NotifyIcon) with 8-bit text through the
// wide call. Texts longer than the record holds are cut.
namespace zentalo::platform {

// NIM_ADD, NIM_MODIFY or NIM_DELETE of icon `id` of `owner` in the basic
// record, which every shell understands: `icon`, `tip` (63 characters at
// most; null: none) and the message the icon sends to `owner`.
bool NotifyIcon(DWORD message, HWND owner, UINT id, UINT callbackMessage, HICON icon, const char* tip);

// A balloon at the icon: `title` (63 characters at most) over `text` (255),
// shown up to `timeoutMs` (the shell may shorten it).
bool ShowNotifyBalloon(HWND owner, UINT id, const std::string& title, const std::string& text, UINT timeoutMs);

}  // namespace zentalo::platform
