// Demo and picture tool: drives the address book from outside as a user
// would, for scripts that show it working.
//   ui-driver show                   shows the address book as the companion does
//   ui-driver command <id>           a menu command of the address book
//   ui-driver click-row <n>          clicks row n of the contact list
//   ui-driver page <n>               turns the open "Properties" sheet to page n
//   ui-driver cancel                 cancels the open "Properties" sheet
//   ui-driver wait <class> <title>   waits up to 15 s for a top-level window
// Exits 0 when it found what it needed, 1 otherwise.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>

#include "common/win/command_channel.h"

namespace {

HWND WaitFor(const char* className, const char* title) {
  for (int i = 0; i < 150; ++i) {
    if (HWND found = FindWindowA(className, title)) return found;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string verb = argv[1];
  if (verb == "wait" && argc >= 4) return WaitFor(argv[2], argv[3]) != nullptr ? 0 : 1;
  if (verb == "page" && argc >= 3) {
    HWND sheet = WaitFor("#32770", "Properties");
    if (sheet == nullptr) return 1;
    SendMessageA(sheet, PSM_SETCURSEL, std::atoi(argv[2]), 0);
    return 0;
  }
  if (verb == "cancel") {
    HWND sheet = WaitFor("#32770", "Properties");
    if (sheet == nullptr) return 1;
    SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    return 0;
  }
  HWND book = zentalo::FindAddressBookWindow();
  if (book == nullptr) return 1;
  if (verb == "show") {
    ShowWindow(book, SW_SHOWNORMAL);
    SetWindowPos(book, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetWindowPos(book, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    return 0;
  }
  if (verb == "command" && argc >= 3) {
    PostMessageA(book, WM_COMMAND, MAKEWPARAM(std::atoi(argv[2]), 0), 0);
    return 0;
  }
  if (verb == "click-row" && argc >= 3) {
    HWND view = FindWindowExA(book, nullptr, "ZentaloAddressView", nullptr);
    HWND list = view != nullptr ? GetDlgItem(view, 1000) : nullptr;
    if (list == nullptr) return 1;
    RECT header{};
    GetWindowRect(reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0)), &header);
    const int y = (header.bottom - header.top) + 17 * std::atoi(argv[2]) + 8;
    PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, y));
    PostMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(60, y));
    return 0;
  }
  return 2;
}
