#include "addressbook/shell/win/quick_dial_input.h"

#include "addressbook/shell/win/quick_dial_combo.h"

namespace zentalo::addressbook {

void QuickDialInput::Start() {
  if (watching_) return;
  zentalo::platform::Application::AddMessageFilter(this);
  watching_ = true;
}

void QuickDialInput::Stop() {
  if (!watching_) return;
  zentalo::platform::Application::RemoveMessageFilter(this);
  watching_ = false;
}

bool QuickDialInput::IsForTheBox(HWND window) const {
  return window != nullptr && (window == box_.hwnd() || window == box_.EditWindow() || window == box_.ListWindow());
}

bool QuickDialInput::PreTranslate(MSG& message) {
  if (!IsForTheBox(message.hwnd)) return false;
  if ((message.message == WM_KEYDOWN && message.wParam == VK_RETURN) || message.message == WM_LBUTTONDBLCLK) {
    box_.DialSelectedEntry();
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
  }
  const int selected = box_.SelectedEntry();
  if (selected >= 0 && selected != lastSeenSelection_) {
    lastSeenSelection_ = selected;
    if (contactSelected_) contactSelected_(box_.EntryContactIndex(selected));
  }
  return false;
}

}  // namespace zentalo::addressbook
