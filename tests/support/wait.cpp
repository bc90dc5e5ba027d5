#include "tests/support/wait.h"

#include <windows.h>

namespace zentalo::testing {

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // Sleep until a message arrives or a short poll interval passes.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

bool WaitUntilHiddenWindowAnswers(HWND window) {
  return WaitUntil([window] {
    DWORD_PTR result = 0;
    // The hiding clears the visible style and then holds the thread in the
    // same call: an answer followed by a hidden window came after the hold.
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 100, &result) != 0 && !IsWindowVisible(window);
  });
}

}  // namespace zentalo::testing
