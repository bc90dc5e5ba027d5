#include "platform/application.h"

#include <vector>

namespace zentalo::platform {

HINSTANCE Application::Instance() { return GetModuleHandleA(nullptr); }

std::string Application::ModulePath(HMODULE module) {
  // Grow the buffer until the path fits; MAX_PATH is not a real limit.
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameA(module, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::string();
    if (length < buffer.size()) return std::string(buffer.data(), length);
    if (buffer.size() >= 32768) return std::string(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

int Application::RunMessageLoop(HWND frame, HACCEL accelerators) {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (accelerators != nullptr && frame != nullptr &&
        TranslateAcceleratorA(frame, accelerators, &msg)) {
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace zentalo::platform
