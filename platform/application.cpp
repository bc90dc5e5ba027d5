#include "platform/application.h"

#include <algorithm>

#include "platform/file_system.h"
#include "platform/text_edge.h"
#include <vector>

namespace zentalo::platform {
namespace {

// Only the user-interface thread runs the loop and touches this.
std::vector<MessageFilter*>& Filters() {
  static std::vector<MessageFilter*> filters;
  return filters;
}

}  // namespace

HINSTANCE Application::Instance() { return GetModuleHandleW(nullptr); }

std::string Application::ModulePath(HMODULE module) { return ModuleFilePath(module); }

std::string Application::Arguments() {
  const wchar_t* line = GetCommandLineW();
  if (line == nullptr) return std::string();
  // The program's name ends at its closing quote, or else at the first
  // blank; the blanks after it go too.
  if (*line == L'"') {
    ++line;
    while (*line != L'\0' && *line != L'"') ++line;
    if (*line == L'"') ++line;
  } else {
    while (*line != L'\0' && *line != L' ' && *line != L'\t') ++line;
  }
  while (*line == L' ' || *line == L'\t') ++line;
  return Narrow(line);
}

void Application::AddMessageFilter(MessageFilter* filter) { Filters().push_back(filter); }

void Application::RemoveMessageFilter(MessageFilter* filter) {
  auto& filters = Filters();
  filters.erase(std::remove(filters.begin(), filters.end(), filter), filters.end());
}

bool Application::PreTranslate(MSG& message, HWND frame, HACCEL accelerators) {
  // A copy: a filter may remove itself while it runs.
  const std::vector<MessageFilter*> filters = Filters();
  for (auto it = filters.rbegin(); it != filters.rend(); ++it) {
    if ((*it)->PreTranslate(message)) return true;
  }
  return accelerators != nullptr && frame != nullptr && TranslateAcceleratorW(frame, accelerators, &message);
}

int Application::RunMessageLoop(HWND frame, HACCEL accelerators) {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (PreTranslate(msg, frame, accelerators)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace zentalo::platform
