#include "platform/notify_icon.h"

#include <cstring>

#include "platform/text_edge.h"

namespace zentalo::platform {

bool NotifyIcon(DWORD message, HWND owner, UINT id, UINT callbackMessage, HICON icon, const char* tip) {
  NOTIFYICONDATAW data;
  std::memset(&data, 0, sizeof data);
  data.cbSize = NOTIFYICONDATAW_V1_SIZE;
  data.hWnd = owner;
  data.uID = id;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = callbackMessage;
  data.hIcon = icon;
  if (tip != nullptr) lstrcpynW(data.szTip, Widen(tip).c_str(), 64);
  return Shell_NotifyIconW(message, &data) != FALSE;
}

bool ShowNotifyBalloon(HWND owner, UINT id, const std::string& title, const std::string& text, UINT timeoutMs) {
  NOTIFYICONDATAW data;
  std::memset(&data, 0, sizeof data);
  // The balloon fields came with the second version of the record.
  data.cbSize = NOTIFYICONDATAW_V2_SIZE;
  data.hWnd = owner;
  data.uID = id;
  data.uFlags = NIF_INFO;
  lstrcpynW(data.szInfoTitle, Widen(title).c_str(), sizeof data.szInfoTitle / sizeof data.szInfoTitle[0]);
  lstrcpynW(data.szInfo, Widen(text).c_str(), sizeof data.szInfo / sizeof data.szInfo[0]);
  data.uTimeout = timeoutMs;
  data.dwInfoFlags = NIIF_INFO;
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

}  // namespace zentalo::platform
