#include "tests/support/message_box_probe.h"

namespace zentalo::testing {

HWND FindMessageBox(const std::string& caption) {
  return FindWindowA("#32770", caption.c_str());
}

std::string MessageBoxText(HWND box) {
  std::string longest;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    char className[32] = {};
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Static") != 0) continue;
    char text[2048] = {};
    GetWindowTextA(child, text, sizeof text);
    if (lstrlenA(text) > static_cast<int>(longest.size())) longest = text;
  }
  return longest;
}

void AnswerMessageBox(HWND box, int buttonId) {
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), 0);
}

}  // namespace zentalo::testing
