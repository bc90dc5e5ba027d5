#include "companion/app/win/address_book_peer.h"

#include <windows.h>

#include "common/command_text.h"
#include "common/protocol/verbs.h"
#include "common/win/command_channel.h"
#include "companion/app/address_book_launch.h"
#include "platform/shell_open.h"

namespace zentalo::companion {

bool AddressBookPeer::Running() { return FindAddressBookWindow() != nullptr; }

void AddressBookPeer::Start(const std::string& userId, StartShown shown) {
  const std::string program = programFolder_ + kAddressBookProgram;
  const std::string parameters = AddressBookParameters(userId);
  platform::OpenWithShell(program, parameters, shown == StartShown::kHidden ? SW_HIDE : SW_SHOWNORMAL);
}

void AddressBookPeer::BringForward() {
  HWND book = FindAddressBookWindow();
  if (book == nullptr) return;
  ShowWindow(book, SW_SHOWNORMAL);
  // Forward at its own place and size: first topmost, then the top of the
  // z-order, shown each time.
  const UINT keepPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW;
  SetWindowPos(book, HWND_TOPMOST, 0, 0, 0, 0, keepPlace);
  SetWindowPos(book, HWND_TOP, 0, 0, 0, 0, keepPlace);
}

void AddressBookPeer::Hide() {
  HWND book = FindAddressBookWindow();
  if (book == nullptr) return;
  SetWindowPos(book, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  ShowWindow(book, SW_HIDE);
}

void AddressBookPeer::Close() {
  if (HWND book = FindAddressBookWindow()) SendCommand(book, BuildCommandText(protocol::verb::kClose), 0);
}

void AddressBookPeer::ShowRecentCalls() {
  if (HWND book = FindAddressBookWindow()) SendCommand(book, BuildCommandText(protocol::verb::kShowRecentCalls));
}

std::string AddressBookPeer::AskCallerName(const std::string& number) {
  notice_.BeginLookup();
  SendCommand(FindAddressBookWindow(), BuildCommandText(protocol::verb::kLookupCallerName, number));
  return notice_.EndLookup();
}

}  // namespace zentalo::companion
