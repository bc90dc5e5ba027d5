/*
 * Turns class names, titles and control ids into window handles by querying the system afresh on
 * each poll. The waiting lookups let their WaitUntil predicate write into a local handle, which is
 * still null if nothing matched before the deadline. ContactList and SearchBoxEdit look just once,
 * so they need a main window that WaitForAddressBook has already returned.
 */
#include "tools/ui-driver/window_lookup.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>

#include "common/protocol/address_book_controls.h"
#include "common/win/command_channel.h"
#include "platform/controls/combo_box.h"
#include "tests/support/wait.h"

namespace zentalo::uidriver {
namespace {

BOOL CALLBACK NoteBalloon(HWND window, LPARAM found) {
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  // The class is compared first because the low style bits mean something else in other window
  // classes.
  if (lstrcmpiA(className, TOOLTIPS_CLASSA) == 0 && IsWindowVisible(window) &&
      (GetWindowLongA(window, GWL_STYLE) & TTS_BALLOON) != 0) {
    *reinterpret_cast<HWND*>(found) = window;
    // Ends the enumeration, so the first match is kept.
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HWND WaitForTopLevel(const char* className, const char* title, bool visible) {
  HWND found = nullptr;
  testing::WaitUntil([&] {
    found = FindWindowA(className, title);
    return found != nullptr && (!visible || IsWindowVisible(found));
  });
  // Tested again because after a timeout `found` may hold a window that exists but is still
  // hidden.
  return found != nullptr && (!visible || IsWindowVisible(found)) ? found : nullptr;
}

HWND WaitForAddressBook() {
  HWND found = nullptr;
  testing::WaitUntil([&] { return (found = FindAddressBookWindow()) != nullptr; });
  return found;
}

HWND ContactList(HWND book) {
  HWND view = FindWindowExA(book, nullptr, protocol::kAddressViewWindowClass, nullptr);
  return view != nullptr ? GetDlgItem(view, protocol::kContactListId) : nullptr;
}

HWND SearchBoxEdit(HWND book) {
  // Without a toolbar the outer GetDlgItem gets a null parent and fails too, so one null check
  // covers both.
  HWND combo = GetDlgItem(GetDlgItem(book, protocol::kToolbarId), protocol::kSearchBoxId);
  return combo != nullptr ? platform::ComboBox(combo).EditWindow() : nullptr;
}

HWND SheetPage(HWND sheet, int index, int controlId) {
  SendMessageA(sheet, PSM_SETCURSEL, index, 0);
  HWND found = nullptr;
  testing::WaitUntil([&] {
    for (HWND child = GetWindow(sheet, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      // Visibility matters: a page shown earlier keeps its controls while hidden.
      if (GetDlgItem(child, controlId) != nullptr && IsWindowVisible(child)) found = child;
    }
    return found != nullptr;
  });
  return found;
}

HWND WaitForBalloon() {
  HWND found = nullptr;
  testing::WaitUntil([&] {
    EnumWindows(NoteBalloon, reinterpret_cast<LPARAM>(&found));
    return found != nullptr;
  });
  return found;
}

std::string Geometry(const RECT& box) {
  RECT desktop{};
  GetWindowRect(GetDesktopWindow(), &desktop);
  const LONG left = std::max(box.left, desktop.left);
  const LONG top = std::max(box.top, desktop.top);
  const LONG right = std::min(box.right, desktop.right);
  const LONG bottom = std::min(box.bottom, desktop.bottom);
  char text[64];
  // On a desktop 1024 wide, a box from 1100 to 1300 gives 1024 - 1100 = -76, printed as width 0.
  std::snprintf(text, sizeof text, "%ldx%ld+%ld+%ld", std::max(0L, right - left), std::max(0L, bottom - top), left, top);
  return text;
}

}  // namespace zentalo::uidriver
