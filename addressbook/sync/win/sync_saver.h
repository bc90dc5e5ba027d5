#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "platform/worker_thread.h"

namespace zentalo::addressbook::sync {

// Writes the sync's saves of the contact file beside the window's thread,
// one at a time. Each save writes the whole file, so only the latest asked
// for matters: one asked for while another is written waits for it, taking
// the place of any that waited before. Nothing here waits unless asked to.
class SyncSaver {
 public:
  using Save = std::function<bool(std::string& error)>;

  ~SyncSaver() { Wait(); }

  // Writes `save` after the save under way, if any. False when no thread
  // could be started: nothing is pending then and the caller saves itself.
  bool Write(Save save);
  // Whether a save is being written or waits.
  bool Busy();
  // Waits until every save asked for is written.
  void Wait() { thread_.Join(); }
  // Whether a save failed since the last call.
  bool TakeFailure();

 private:
  void WriteAll();

  std::mutex lock_;
  Save next_;            // waits for the thread
  bool running_ = false;  // the thread takes next_ before it ends
  bool failed_ = false;
  zentalo::platform::WorkerThread thread_;
};

}  // namespace zentalo::addressbook::sync
