#pragma once

#include <windows.h>

#include <string>

// Process-wide services of a program: its instance, its executable's path
// and the message loop.
namespace zentalo::platform {

class Application {
 public:
  static HINSTANCE Instance();
  // The full path of the running executable (or of `module`).
  static std::string ModulePath(HMODULE module = nullptr);
  // Pumps messages until WM_QUIT; translates `accelerators` for `frame`.
  static int RunMessageLoop(HWND frame = nullptr, HACCEL accelerators = nullptr);
};

}  // namespace zentalo::platform
