#pragma once

#include <windows.h>

namespace zentalo::companion {

// Shows the tray icon's menu at the cursor, right-aligned to it and
// following the right button, with "Contacts" (and Zentalo's own "Recent
// Calls") grey while the telephone is not ready. The chosen item arrives at `owner` as WM_COMMAND.
void ShowTrayMenu(HWND owner, bool ready);

}  // namespace zentalo::companion
