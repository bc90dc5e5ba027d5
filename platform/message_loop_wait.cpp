#include "platform/message_loop_wait.h"

namespace zentalo::platform {
namespace {

bool IsDialogWindow(HWND window) {
  wchar_t className[8] = {};
  return GetClassNameW(window, className, ARRAYSIZE(className)) > 0 && lstrcmpW(className, L"#32770") == 0;
}

void Dispatch(MSG& msg) {
  // A dialog's own modal loop gives it Tab, Enter and Escape; a wait that
  // runs inside that loop must do the same.
  HWND root = msg.hwnd != nullptr ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (root != nullptr && IsDialogWindow(root) && IsDialogMessageW(root, &msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

}  // namespace

WaitEnd WaitWithMessageLoop(HANDLE handle, DWORD timeoutMs, const std::function<bool()>& stop) {
  const DWORD start = GetTickCount();
  // Unsigned difference: right across the tick count's wrap.
  auto remaining = [&]() -> DWORD {
    const DWORD elapsed = GetTickCount() - start;
    return elapsed >= timeoutMs ? 0 : timeoutMs - elapsed;
  };
  auto signalled = [&] { return handle != nullptr && WaitForSingleObject(handle, 0) == WAIT_OBJECT_0; };
  for (;;) {
    if (stop && stop()) return WaitEnd::kStopped;
    if (signalled()) return WaitEnd::kSignalled;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return WaitEnd::kQuit;
      }
      Dispatch(msg);
      if (stop && stop()) return WaitEnd::kStopped;
      if (signalled()) return WaitEnd::kSignalled;
      // A handler that keeps posting to itself must not keep the wait
      // past its time.
      if (remaining() == 0) return WaitEnd::kTimedOut;
    }
    const DWORD left = remaining();
    if (left == 0) return WaitEnd::kTimedOut;
    const DWORD count = handle != nullptr ? 1 : 0;
    const DWORD woke = MsgWaitForMultipleObjectsEx(count, &handle, left, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woke == WAIT_OBJECT_0 && count == 1) return WaitEnd::kSignalled;
    // A handle that cannot be waited for leaves the wait to its time alone.
    if (woke == WAIT_FAILED) handle = nullptr;
  }
}

WaitEnd MessageLoopWaits::Wait(HANDLE handle, DWORD timeoutMs) {
  return WaitWithMessageLoop(handle, timeoutMs, [this] { return abandoned_; });
}

bool MessageLoopWaits::Pause(DWORD milliseconds) { return Wait(nullptr, milliseconds) == WaitEnd::kTimedOut; }

}  // namespace zentalo::platform
