// keyrelay.dll: the get-message and call-window hooks that run inside the
// softphone's process, and the two exports the companion calls.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "common/command_text.h"
#include "common/protocol/softphone_interface.h"
#include "common/protocol/verbs.h"
#include "common/win/command_channel.h"
#include "keyrelay/keyrelay.h"
#include "keyrelay/relay_rules.h"
#include "keyrelay/shared_section.h"
#include "platform/file_system.h"
#include "platform/shell_open.h"
#include "platform/window_lookup.h"

namespace {

// One copy for every process that loads the library: setMyHook writes it in
// the companion, the hook procedures read it in the softphone.
struct SharedHookState {
  std::int32_t notifyWindow;
  std::int32_t softphoneWindow;
  std::int32_t attached;
  char softphonePath[zentalo::keyrelay::kSoftphonePathBufferSize];
};
static_assert(sizeof(SharedHookState) == 12 + 256, "field widths of the shared hook state");

KEYRELAY_SHARED_BEGIN
KEYRELAY_SHARED SharedHookState g_shared = {0, 0, 0, {0}};
KEYRELAY_SHARED_END

// Per process: the hook handles are valid only where they were installed.
HMODULE g_module = nullptr;
HHOOK g_getMessageHook = nullptr;
HHOOK g_callWindowHook = nullptr;

HWND ToWindow(std::int32_t value) {
  return reinterpret_cast<HWND>(static_cast<std::intptr_t>(value));
}

void Notify(const std::string& text) {
  zentalo::SendCommand(ToWindow(g_shared.notifyWindow), text,
                       static_cast<WPARAM>(static_cast<std::intptr_t>(g_shared.softphoneWindow)));
}

void Attach() {
  g_shared.attached = 1;
  // Read whole, so that a path too long to keep is seen as such rather than
  // silently cut to a wrong path.
  const std::string path = zentalo::platform::ModuleFilePath();
  const std::string stored = zentalo::keyrelay::StoredSoftphonePath(path);
  std::memset(g_shared.softphonePath, 0, sizeof g_shared.softphonePath);
  std::memcpy(g_shared.softphonePath, stored.data(), stored.size());
  Notify(zentalo::keyrelay::FilePathCommand(path));
}

LRESULT CALLBACK GetMessageHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    if (g_shared.attached == 0) Attach();
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (wParam == PM_REMOVE && msg != nullptr) {
      if (msg->message == zentalo::softphone::kHandsetKeyMessage &&
          zentalo::keyrelay::IsHangUpKey(msg->wParam)) {
        Notify(zentalo::BuildCommandText(zentalo::protocol::verb::kStopDialing, zentalo::kShortCommandBufferSize));
      } else if (msg->message == zentalo::softphone::kRelaunchMessage && g_shared.softphonePath[0] != '\0') {
        char path[sizeof g_shared.softphonePath];
        std::memcpy(path, g_shared.softphonePath, sizeof path);
        path[sizeof path - 1] = '\0';
        zentalo::platform::OpenWithShell(path);
      }
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void OnChildClicked(LPARAM point) {
  const HWND softphone = ToWindow(g_shared.softphoneWindow);
  if (softphone == nullptr) return;
  // Both coordinates are unsigned 16-bit values.
  POINT at{static_cast<LONG>(LOWORD(point)), static_cast<LONG>(HIWORD(point))};
  const HWND child = ChildWindowFromPoint(softphone, at);
  if (child == nullptr) return;
  using namespace zentalo::softphone;
  using zentalo::platform::FindNextWindow;
  if (child == FindNextWindow(softphone, nullptr, kWidgetClass, kContactsWidget)) {
    Notify(zentalo::BuildCommandText(zentalo::protocol::verb::kOpenContacts, zentalo::kShortCommandBufferSize));
  } else if (child == FindNextWindow(softphone, nullptr, kWidgetClass, kStopWidget)) {
    Notify(zentalo::BuildCommandText(zentalo::protocol::verb::kStopDialing, zentalo::kShortCommandBufferSize));
  }
}

LRESULT CALLBACK CallWindowHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (call != nullptr && call->message == WM_PARENTNOTIFY && LOWORD(call->wParam) == WM_LBUTTONDOWN) {
      OnChildClicked(call->lParam);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A softphone that ends empties the shared state so that the next setMyHook
// starts clean. But an old softphone may end after the companion has already
// hooked its successor; wiping the state then would lose every report of the
// new one, so a live window of another process keeps it.
bool StateNamesAnotherLiveProcess() {
  const HWND softphone = ToWindow(g_shared.softphoneWindow);
  if (softphone == nullptr || !IsWindow(softphone)) return false;
  DWORD process = 0;
  GetWindowThreadProcessId(softphone, &process);
  return process != 0 && process != GetCurrentProcessId();
}

}  // namespace

extern "C" int __stdcall clearMyHook(int /*unused*/) {
  if (g_getMessageHook != nullptr) UnhookWindowsHookEx(g_getMessageHook);
  if (g_callWindowHook != nullptr) UnhookWindowsHookEx(g_callWindowHook);
  g_getMessageHook = nullptr;
  g_callWindowHook = nullptr;
  g_shared.notifyWindow = 0;
  g_shared.softphoneWindow = 0;
  g_shared.attached = 0;
  return 1;
}

extern "C" int __stdcall setMyHook(int notifyWindow, int softphoneWindow) {
  clearMyHook(0);
  if (notifyWindow == 0 || softphoneWindow == 0) return 0;
  const DWORD thread = GetWindowThreadProcessId(ToWindow(softphoneWindow), nullptr);
  if (thread == 0) return 0;
  // The windows are stored before the hooks go in: the softphone's thread
  // may run the get-message hook at once, and its FILEPATH must not go to
  // a notify window that is not set yet.
  g_shared.notifyWindow = notifyWindow;
  g_shared.softphoneWindow = softphoneWindow;
  // The hooks read only the numbers of messages that carry no text (the
  // handset key, the relaunch, a child's click), which the wide hooks see
  // exactly as the 8-bit ones did.
  g_getMessageHook = SetWindowsHookExW(WH_GETMESSAGE, GetMessageHook, g_module, thread);
  g_callWindowHook = SetWindowsHookExW(WH_CALLWNDPROC, CallWindowHook, g_module, thread);
  if (g_getMessageHook == nullptr || g_callWindowHook == nullptr) {
    clearMyHook(0);
    return 0;
  }
  // The library is loaded into the softphone, and reports the attachment,
  // only when the softphone's thread next takes a message from its queue;
  // an idle softphone would never be reported. This one is taken at once.
  PostMessageW(ToWindow(softphoneWindow), WM_NULL, 0, 0);
  return 1;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = instance;
    g_getMessageHook = nullptr;
    g_callWindowHook = nullptr;
    DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    if (g_getMessageHook != nullptr || g_callWindowHook != nullptr || !StateNamesAnotherLiveProcess()) {
      clearMyHook(0);
    }
  }
  return TRUE;
}
