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
// forward at its place and size, and reports the request done (which logs
// "ContactsRequest"), also when no window turned up.
//
// A request that arrives while an earlier one waits is carried out after
// it, as it would have been had the wait held the thread: so no second
// address book is started meanwhile, and it is carried out only if the
// telephone is still ready then. When the waits are abandoned (the
// companion closing) the request under way and those after it end without
// being reported done.
class AddressBookOpener {
 public:
  // What the opener reads from and reports to the companion.
  struct Companion {
    std::function<std::string()> userId;
    std::function<bool()> ready;
    std::function<void()> requestDone;
  };

  AddressBookOpener(std::string programFolder, platform::MessageLoopWaits& waits, Companion companion);
  AddressBookOpener(const AddressBookOpener&) = delete;
  AddressBookOpener& operator=(const AddressBookOpener&) = delete;

  void Open();

 private:
  // One request; false when its wait was abandoned.
  bool ShowOrStart();

  const std::string programFolder_;
  platform::MessageLoopWaits& waits_;
  const Companion companion_;
  bool busy_ = false;
  int queued_ = 0;
};

}  // namespace zentalo::companion
