#include "companion/app/win/tray_menu.h"

#include "platform/application.h"
#include "platform/scoped_handle.h"
#include "resources/zentaloplugin_resource.h"

namespace zentalo::companion {

void ShowTrayMenu(HWND owner, bool ready) {
  // Without the foreground the menu would not close when the user clicks
  // elsewhere.
  SetForegroundWindow(owner);
  POINT cursor{};
  GetCursorPos(&cursor);
  const platform::ScopedMenu menu(LoadMenuW(platform::Application::Instance(), MAKEINTRESOURCEW(IDR_TRAY_MENU)));
  if (!menu) return;
  HMENU popup = GetSubMenu(menu.get(), 0);
  if (popup != nullptr) {
    if (!ready) {
      EnableMenuItem(popup, ID_TRAY_CONTACTS, MF_BYCOMMAND | MF_GRAYED);
      // Zentalo's own Recent Calls lives in the address book as well.
      EnableMenuItem(popup, ID_TRAY_RECENT_CALLS, MF_BYCOMMAND | MF_GRAYED);
    }
    TrackPopupMenu(popup, TPM_RIGHTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, owner, nullptr);
  }
  // Lets the menu's modal loop finish cleanly before the next tray click.
  PostMessageW(owner, WM_NULL, 0, 0);
}

}  // namespace zentalo::companion
