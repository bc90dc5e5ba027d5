/*
 * One mutex guards the waiting save and both flags. Write fills the slot and starts a thread only
 * when none runs; WriteAll empties it and clears running_ in the same locked step that finds it
 * empty, so no save is left behind.
 */
#include "addressbook/sync/win/sync_saver.h"

#include <utility>

namespace zentalo::addressbook::sync {

bool SyncSaver::Write(Save save) {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    next_ = std::move(save);
    if (running_) return true;
    running_ = true;
  }
  // The thread has said it ends: waiting for it is at once.
  thread_.Join();
  if (thread_.Start([this] { WriteAll(); })) return true;
  const std::lock_guard<std::mutex> hold(lock_);
  next_ = nullptr;
  running_ = false;
  return false;
}

bool SyncSaver::Busy() {
  const std::lock_guard<std::mutex> hold(lock_);
  return running_;
}

bool SyncSaver::TakeFailure() {
  const std::lock_guard<std::mutex> hold(lock_);
  const bool failed = failed_;
  failed_ = false;
  return failed;
}

void SyncSaver::WriteAll() {
  for (;;) {
    Save save;
    {
      const std::lock_guard<std::mutex> hold(lock_);
      if (!next_) {
        running_ = false;
        return;
      }
      save = std::move(next_);
      next_ = nullptr;
    }
    // Written without the lock, so Write and Busy can answer during a slow save.
    std::string error;
    const bool written = save(error);
    if (!written) {
      const std::lock_guard<std::mutex> hold(lock_);
      failed_ = true;
    }
  }
}

}  // namespace zentalo::addressbook::sync
