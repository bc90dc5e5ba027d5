#include "platform/window_lookup.h"

#include <cwchar>
#include <optional>

#include "platform/text_edge.h"

namespace zentalo::platform {
namespace {

// Null stays null: it means "any", unlike an empty name.
class WideName {
 public:
  explicit WideName(const char* name) {
    if (name != nullptr) wide_ = Widen(name);
  }
  const wchar_t* get() const { return wide_ ? wide_->c_str() : nullptr; }

 private:
  std::optional<std::wstring> wide_;
};

std::string NarrowPrefix(const wchar_t* text, int length) {
  return length > 0 ? Narrow(std::wstring_view(text, static_cast<std::size_t>(length))) : std::string();
}

}  // namespace

HWND FindTopLevelWindow(const char* className, const char* title) {
  return FindWindowW(WideName(className).get(), WideName(title).get());
}

HWND FindNextWindow(HWND parent, HWND after, const char* className, const char* title) {
  return FindWindowExW(parent, after, WideName(className).get(), WideName(title).get());
}

std::string WindowClassName(HWND window) {
  wchar_t name[257] = {};  // class names have at most 256 characters
  return NarrowPrefix(name, GetClassNameW(window, name, 257));
}

std::string WindowTitle(HWND window) {
  wchar_t title[256] = {};
  return NarrowPrefix(title, GetWindowTextW(window, title, 256));
}

std::string AskWindowText(HWND window, std::size_t maxLength) {
  std::wstring text(maxLength + 1, L'\0');
  SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  // Whatever length the window answers, the text ends at its first NUL,
  // within the buffer.
  text[maxLength] = L'\0';
  text.resize(std::wcslen(text.c_str()));
  return Narrow(text);
}

}  // namespace zentalo::platform
