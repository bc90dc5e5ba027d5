#include "platform/notify_icon.h"

#include <cstring>
#include <iterator>

#include "platform/text_buffer.h"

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
  // The first version of the record has room for 64 units of tip.
  if (tip != nullptr) CopyToWideBuffer(std::string_view(tip), data.szTip, 64);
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
  // A long name is cut before a character, never between the halves of a
  // surrogate pair (lstrcpyn's cut).
  CopyToWideBuffer(title, data.szInfoTitle, std::size(data.szInfoTitle));
  CopyToWideBuffer(text, data.szInfo, std::size(data.szInfo));
  data.uTimeout = timeoutMs;
  data.dwInfoFlags = NIIF_INFO;
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

}  // namespace zentalo::platform
