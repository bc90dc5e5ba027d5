#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

// The companion's run-time state, owned by the companion's core. The
// device watcher and the start-up sequence write some of it from their own
// threads, and every thread logs it, so everything the log's state line
// shows lives behind one lock and is only ever read as a copy.
namespace zentalo::companion {

struct StateFields {
  std::string dialNumber;        // dn: number being dialed
  std::string reservedText;      // sd: always empty
  std::string callerName;        // cn: name of the current incoming call
  std::string callerNumber;      // ci: number of the current incoming call
  unsigned incomingCall = 0;     // ct: 1 while an incoming call is handled
  unsigned reservedCs = 0;       // cs: always 0
  unsigned reservedOf = 0;       // of: always 0
  std::uint16_t productId = 0;   // pi: product id of the telephone; 0 = none
  std::string userId;            // sn: the telephone's serial, lower case
  std::string windowsVersion;    // wv: "major.minor"
  std::string softphoneVersion;  // mv: the softphone's registry value "usd"

  // The telephone is present and the start-up sequence has run: the five
  // gated verbs are honoured.
  bool ready = false;
};

class CompanionState {
 public:
  CompanionState() = default;
  CompanionState(const CompanionState&) = delete;
  CompanionState& operator=(const CompanionState&) = delete;

  // A consistent copy of every field, taken under the lock.
  StateFields Snapshot() const;

  // Changes fields under the lock; `change` receives StateFields&. Never
  // log or wait on another thread from inside it.
  template <class Change>
  void Update(Change&& change) {
    std::lock_guard<std::mutex> lock(mutex_);
    change(fields_);
  }

  // A copy taken under the lock: the user id is replaced by other threads.
  std::string UserId() const;
  bool IsReady() const;
  void SetReady(bool ready);

  // The softphone window currently held (an HWND), written by the
  // user-interface thread and read by the device watcher.
  std::atomic<void*> softphoneWindow{nullptr};

  // Asks the device watcher to end.
  std::atomic<bool> watcherStop{false};

 private:
  mutable std::mutex mutex_;
  StateFields fields_;
};

}  // namespace zentalo::companion
