#pragma once

#include <windows.h>

#include <string>

// Process-wide services of a program: its instance, its executable's path
// and the message loop.
namespace zentalo::platform {

// Sees every message the loop takes before it is translated and dispatched;
// returns true when it dealt with the message (a control's own keys, a
// tooltip's relay).
class MessageFilter {
 public:
  virtual ~MessageFilter() = default;
  virtual bool PreTranslate(MSG& message) = 0;
};

class Application {
 public:
  static HINSTANCE Instance();
  // The full path of the running executable (or of `module`).
  static std::string ModulePath(HMODULE module = nullptr);
  // This process's command line after the program's name, as WinMain's
  // lpCmdLine has it, but read through the wide call so that no character
  // is lost.
  static std::string Arguments();
  // Pumps messages until WM_QUIT; offers each to the filters, then
  // translates `accelerators` for `frame`.
  static int RunMessageLoop(HWND frame = nullptr, HACCEL accelerators = nullptr);

  // Filters of the user-interface thread, asked newest first. A filter
  // removes itself before it goes away.
  static void AddMessageFilter(MessageFilter* filter);
  static void RemoveMessageFilter(MessageFilter* filter);
  // What the loop does with one message before dispatching: true when a
  // filter or the accelerators took it. Modal loops of our own call it too.
  static bool PreTranslate(MSG& message, HWND frame = nullptr, HACCEL accelerators = nullptr);
};

}  // namespace zentalo::platform
