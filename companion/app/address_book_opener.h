#pragma once

#include <string>

#include "companion/app/address_book_actions.h"

namespace zentalo::companion {

// What the opener reads from and reports to the companion.
class OpenerActions {
 public:
  virtual ~OpenerActions() = default;
  virtual std::string UserId() = 0;
  // The telephone is ready.
  virtual bool Ready() = 0;
  // A request was carried out (logs "ContactsRequest").
  virtual void ContactsRequestDone() = 0;
  // Waits `milliseconds` while the message loop runs; false when the wait
  // was abandoned (the companion closing).
  virtual bool Pause(unsigned milliseconds) = 0;
};

// Opening the address book on request (ShowContacts: the Contacts command,
// the tray's double click, OPENCONTACTS). Shows the running address book,
// or starts it for the user id and waits for its window, 1000 ms at a time
// and at most ten times, while the message loop runs; then brings it
// forward at its place and size, and reports the request done, also when
// no window turned up.
//
// A request that arrives while an earlier one waits is carried out after
// it, as it would have been had the wait held the thread: so no second
// address book is started meanwhile, and it is carried out only if the
// telephone is still ready then. When the waits are abandoned (the
// companion closing) the request under way and those after it end without
// being reported done.
class AddressBookOpener {
 public:
  static constexpr unsigned kWaitStepMs = 1000;
  static constexpr int kMaxWaitSteps = 10;

  AddressBookOpener(AddressBookActions& book, OpenerActions& companion) : book_(book), companion_(companion) {}
  AddressBookOpener(const AddressBookOpener&) = delete;
  AddressBookOpener& operator=(const AddressBookOpener&) = delete;

  void Open();

 private:
  // One request; false when its wait was abandoned.
  bool ShowOrStart();

  AddressBookActions& book_;
  OpenerActions& companion_;
  bool busy_ = false;
  int queued_ = 0;
};

}  // namespace zentalo::companion
