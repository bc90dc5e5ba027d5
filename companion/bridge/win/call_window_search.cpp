#include "companion/bridge/win/call_window_search.h"

#include <cstdint>

#include "common/protocol/softphone_interface.h"
#include "companion/bridge/incoming_call.h"

namespace zentalo::bridge {
namespace {

std::string ChildText(HWND child) {
  if (child == nullptr) return std::string();
  char text[kCallTextBufferSize] = {};
  SendMessageA(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  text[sizeof text - 1] = '\0';
  return text;
}

}  // namespace

HWND FindIncomingCallWindow() {
  for (HWND window = FindWindowA(softphone::kWindowClass, ""); window != nullptr;
       window = GetWindow(window, GW_HWNDNEXT)) {
    char title[256] = {};
    char className[255] = {};
    GetWindowTextA(window, title, sizeof title);
    GetClassNameA(window, className, sizeof className);
    const auto style = static_cast<std::uint32_t>(GetWindowLongA(window, GWL_STYLE));
    RECT box{};
    if (!GetWindowRect(window, &box)) continue;
    if (IsIncomingCallWindow(title, className, style, box.right - box.left, box.bottom - box.top)) return window;
  }
  return nullptr;
}

int CallWindowTop(HWND callWindow) {
  RECT box{};
  return GetWindowRect(callWindow, &box) ? box.top : 0;
}

void ReadCallWindowTexts(HWND callWindow, std::string& third, std::string& fourth) {
  HWND child = GetWindow(callWindow, GW_CHILD);
  for (int i = 1; i < 3 && child != nullptr; ++i) child = GetWindow(child, GW_HWNDNEXT);
  third = ChildText(child);
  fourth = ChildText(child != nullptr ? GetWindow(child, GW_HWNDNEXT) : nullptr);
}

}  // namespace zentalo::bridge
