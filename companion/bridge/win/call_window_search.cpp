#include "companion/bridge/win/call_window_search.h"

#include <cstdint>

#include "common/protocol/softphone_interface.h"
#include "companion/bridge/incoming_call.h"
#include "companion/bridge/win/softphone_search.h"
#include "platform/window_lookup.h"

namespace zentalo::bridge {
namespace {

std::string ChildText(HWND child) {
  if (child == nullptr) return std::string();
  return platform::AskWindowText(child, kCallTextBufferSize - 1);
}

}  // namespace

HWND FindIncomingCallWindow() {
  return WalkSoftphoneWindows("", [](HWND window, const char* title, const char* className, std::uint32_t style) {
    RECT box{};
    return GetWindowRect(window, &box) &&
           IsIncomingCallWindow(title, className, style, box.right - box.left, box.bottom - box.top);
  });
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
