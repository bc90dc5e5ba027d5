#include "common/win/command_channel.h"

#include "common/command_text.h"

namespace zentalo {

bool SendCommand(HWND target, const std::string& text, WPARAM wParam) {
  if (target == nullptr) return false;
  COPYDATASTRUCT block{};
  block.dwData = 0;
  block.cbData = static_cast<DWORD>(text.size() + 1);
  block.lpData = const_cast<char*>(text.c_str());
  return SendMessageA(target, WM_COPYDATA, wParam, reinterpret_cast<LPARAM>(&block)) != FALSE;
}

HWND FindCallStatusWindow() {
  return FindWindowA(protocol::kCallStatusWindowClass, protocol::kCallStatusWindowTitle);
}

HWND FindAddressBookWindow() {
  // The address book's message boxes carry its title too; a command sent to
  // one of them would be lost, and hiding one would strand the user.
  for (HWND window = FindWindowExA(nullptr, nullptr, nullptr, protocol::kAddressBookWindowTitle); window != nullptr;
       window = FindWindowExA(nullptr, window, nullptr, protocol::kAddressBookWindowTitle)) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpA(className, protocol::kDialogWindowClass) != 0) return window;
  }
  return nullptr;
}

std::string ReadCommandText(LPARAM copyDataLParam) {
  const auto* block = reinterpret_cast<const COPYDATASTRUCT*>(copyDataLParam);
  if (block == nullptr) return std::string();
  return ReadCommandBlock(block->lpData, block->cbData);
}

}  // namespace zentalo
