/*
 * Fetches environment variables and the command line as wide text and narrows them for the
 * callers.
 */
#include "platform/environment.h"

#include <windows.h>

#include "platform/text_edge.h"

namespace zentalo::platform {

std::string EnvironmentVariable(const std::string& name) {
  const std::wstring wideName = Widen(name);
  std::wstring value(64, L'\0');
  for (;;) {
    // A value of 100 characters first answers 101; the buffer grows to that and the next call
    // answers 100, which fits. The loop also copes with a value that grows between calls.
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) return std::string();
    // Too small, the call answers the size needed with its NUL.
    if (length < value.size()) return Narrow(std::wstring_view(value.data(), length));
    value.assign(length, L'\0');
  }
}

std::string ProcessCommandLine() {
  const wchar_t* line = GetCommandLineW();
  return line != nullptr ? Narrow(line) : std::string();
}

}  // namespace zentalo::platform
