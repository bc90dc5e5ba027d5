#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "platform/message_loop_wait.h"

namespace zentalo::companion {

// Opening the address book on request (ShowContacts: the Contacts command,
// the tray's double click, OPENCONTACTS). Shows the running address book,
// or starts it for the user id and waits for its window, 1000 ms at a time
// and at most ten times, while the message loop runs; then brings it
// forward at its place and size, and calls `requestDone` (which logs
// "ContactsRequest"), also when no window turned up.
//
// A request that arrives while an earlier one waits is carried out after
// it, as it would have been had the wait held the thread, so no second
// address book is started meanwhile. When the waits are abandoned (the
// companion closing) the request under way and those after it end without
// `requestDone`.
class AddressBookOpener {
 public:
  AddressBookOpener(std::string programFolder, platform::MessageLoopWaits& waits,
                    std::function<void()> requestDone);
  AddressBookOpener(const AddressBookOpener&) = delete;
  AddressBookOpener& operator=(const AddressBookOpener&) = delete;

  void Open(const std::string& userId);

 private:
  // One request; false when its wait was abandoned.
  bool ShowOrStart(const std::string& userId);

  const std::string programFolder_;
  platform::MessageLoopWaits& waits_;
  const std::function<void()> requestDone_;
  bool busy_ = false;
  int queued_ = 0;
  std::string queuedUserId_;
};

}  // namespace zentalo::companion
