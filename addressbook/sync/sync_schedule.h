#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "addressbook/sync/dav_server.h"
#include "addressbook/sync/sync_engine.h"
#include "addressbook/sync/sync_texts.h"

// When the address book syncs with its CardDAV account (Zentalo's own) and
// what the status bar says about it. The rule decides; the window's
// actions do. Times are milliseconds of a steady clock.
namespace zentalo::addressbook::sync {

class SyncScheduleActions {
 public:
  virtual ~SyncScheduleActions() = default;
  // Starts a sync on its own thread; its end comes back as OnFinished.
  // `held`: what the user decided about deletions held back.
  virtual void StartSync(HeldDeletions held) = 0;
  // The one timer: OnTimer `delayMs` from now, replacing any earlier one.
  virtual void ArmTimer(std::uint64_t delayMs) = 0;
  virtual void ShowStatus(const std::string& text) = 0;
  // Asks whether deletions held back may go ahead (only ever on Sync Now):
  // No keeps the contacts on both sides.
  virtual bool ConfirmDeletions(std::size_t onServer, std::size_t here) = 0;
};

// Syncs at start, every interval, a few seconds after the last local
// change, and on Sync Now; one at a time: what asks for a sync while one
// runs gets one after it. Without an account it does nothing.
class SyncSchedule {
 public:
  static constexpr std::uint64_t kDefaultIntervalMs = 15 * 60 * 1000;
  static constexpr std::uint64_t kAfterChangeMs = 5 * 1000;

  explicit SyncSchedule(SyncScheduleActions& actions) : actions_(actions) {}

  // A sync every `intervalMs` (0: only on changes, at start and on Sync Now).
  void SetInterval(std::uint64_t intervalMs) { intervalMs_ = intervalMs; }
  // An account was set (a first sync starts) or removed (nothing more runs;
  // a sync under way ends as it ends).
  void SetAccount(bool present, std::uint64_t now);

  void OnStart(std::uint64_t now);
  void OnTimer(std::uint64_t now);
  void OnLocalChange(std::uint64_t now);
  void OnSyncNow(std::uint64_t now);
  void OnProgress(std::size_t done, std::size_t total);
  // `clock`: the local time as the status bar shows it ("14:05").
  void OnFinished(const SyncResult& result, std::uint64_t now, const std::string& clock);

  bool running() const { return running_; }

 private:
  void Start(HeldDeletions held);
  void Arm(std::uint64_t now);

  SyncScheduleActions& actions_;
  std::uint64_t intervalMs_ = kDefaultIntervalMs;
  bool account_ = false;
  bool running_ = false;
  bool again_ = false;           // asked for while running
  bool held_ = false;            // the last sync held deletions back (everything else went through)
  std::size_t heldServer_ = 0;
  std::size_t heldLocal_ = 0;
  std::uint64_t nextInterval_ = 0;
  std::uint64_t afterChange_ = 0;  // 0: no change waiting
};

}  // namespace zentalo::addressbook::sync
