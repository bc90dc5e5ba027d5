#include "companion/app/address_book_opener.h"

namespace zentalo::companion {

void AddressBookOpener::Open() {
  if (busy_) {
    ++queued_;
    return;
  }
  busy_ = true;
  bool carryOut = true;  // the first request was decided on by its caller
  for (;;) {
    if (carryOut) {
      if (!ShowOrStart()) break;
      companion_.ContactsRequestDone();
    }
    if (queued_ == 0) break;
    --queued_;
    carryOut = companion_.Ready();
  }
  queued_ = 0;
  busy_ = false;
}

bool AddressBookOpener::ShowOrStart() {
  bool running = book_.Running();
  if (!running) {
    book_.Start(companion_.UserId(), StartShown::kNormal);
    // The loop keeps running: a starting address book logs to us
    // synchronously before it creates its window.
    for (int step = 0; step < kMaxWaitSteps && !running; ++step) {
      if (!companion_.Pause(kWaitStepMs)) return false;
      running = book_.Running();
    }
    if (!running) return true;
  }
  book_.BringForward();
  return true;
}

}  // namespace zentalo::companion
