#include "common/win/command_channel.h"

#include "common/command_text.h"
#include "platform/system_code_page.h"
#include "platform/window_lookup.h"

namespace zentalo {

bool SendCommand(HWND target, const std::string& text, WPARAM wParam) {
  if (target == nullptr) return false;
  // WM_COPYDATA is never converted, whichever call sends it: the block
  // holds the bytes its reader takes.
  const CommandBlock bytes = EncodeCommandBlock(text, platform::TheSystemCodePage());
  COPYDATASTRUCT block{};
  block.dwData = bytes.mark;
  block.cbData = static_cast<DWORD>(bytes.bytes.size() + 1);
  block.lpData = const_cast<char*>(bytes.bytes.c_str());
  return SendMessageW(target, WM_COPYDATA, wParam, reinterpret_cast<LPARAM>(&block)) != FALSE;
}

HWND FindCallStatusWindow() {
  return platform::FindTopLevelWindow(protocol::kCallStatusWindowClass, protocol::kCallStatusWindowTitle);
}

HWND FindAddressBookWindow() {
  // The address book's message boxes carry its title too; a command sent to
  // one of them would be lost, and hiding one would strand the user.
  using platform::FindNextWindow;
  for (HWND window = FindNextWindow(nullptr, nullptr, nullptr, protocol::kAddressBookWindowTitle); window != nullptr;
       window = FindNextWindow(nullptr, window, nullptr, protocol::kAddressBookWindowTitle)) {
    if (platform::WindowClassName(window) != protocol::kDialogWindowClass) return window;
  }
  return nullptr;
}

std::string ReadCommandText(LPARAM copyDataLParam) {
  const auto* block = reinterpret_cast<const COPYDATASTRUCT*>(copyDataLParam);
  if (block == nullptr) return std::string();
  return DecodeCommandBlock(block->dwData, block->lpData, block->cbData, platform::TheSystemCodePage());
}

}  // namespace zentalo
