#pragma once

// The run of one sync, inside the engine (sync_engine.h is its face, and
// RunSync is defined with the run): reading the server's listing and cards
// is in sync_listing.cpp, carrying out the plan in sync_run.cpp.

#include <cstddef>
#include <string>
#include <vector>

#include "addressbook/sync/sync_engine.h"
#include "addressbook/sync/sync_plan.h"

namespace zentalo::addressbook::sync {

// Up to this many requests make one batch: what a batch changed is then
// applied and saved whole.
constexpr std::size_t kRequestsPerBatch = kMultigetBatch;

class SyncRun {
 public:
  SyncRun(DavServer& server, const SyncInput& input, UidSource& uids, SyncProgress& progress,
          const CancelFlag& cancel)
      : server_(server), in_(input), uids_(uids), progress_(progress), cancel_(cancel), planner_(input) {}

  SyncResult Run();

 private:
  struct Sent {
    SyncAction upload;  // what was sent, its card now the card as sent
  };

  bool Steps();
  bool Stop(DavStatus status) {
    if (status == DavStatus::kCancelled || cancel_.load()) {
      result_.outcome = SyncOutcome::kCancelled;
      result_.failure = DavStatus::kCancelled;
    } else {
      result_.outcome = SyncOutcome::kFailed;
      result_.failure = status;
    }
    return false;
  }
  bool Cancelled() { return cancel_.load() && !Stop(DavStatus::kCancelled); }

  bool ReadListing();
  bool ReadEverything();
  bool ReadChangesSince(const std::string& token, std::vector<CardRef>& changed, std::vector<std::string>& gone,
                        std::string& newToken);
  bool EnsureDescribed();
  bool Fetch(const std::vector<std::string>& hrefs, std::vector<CardData>& cards);
  bool FetchEach(const std::vector<std::string>& hrefs, std::vector<CardData>& cards);

  // Carrying out what the planner decided.
  void Carry(SyncAction action);
  bool CarryRequests();
  bool Upload(SyncAction upload, bool retried);
  bool Remove(const SyncAction& removal);
  bool Reread();
  void Change(SyncedContact::Kind kind, std::size_t contact, Person after);
  void Emit();
  void Report(std::size_t step = 1) {
    done_ += step;
    progress_.Progress(done_, total_);
  }

  DavServer& server_;
  const SyncInput& in_;
  UidSource& uids_;
  SyncProgress& progress_;
  const CancelFlag& cancel_;
  SyncPlanner planner_;
  SyncResult result_;
  SyncBatch batch_;

  AddressBookState book_;
  bool described_ = false;
  std::string newToken_;
  std::string newCtag_;
  bool full_ = false;
  bool unchanged_ = false;  // a server without tokens whose ctag has not moved
  std::vector<CardRef> changed_;
  std::vector<std::string> gone_;

  std::vector<SyncAction> uploads_;
  std::vector<SyncAction> removals_;
  std::vector<Sent> sent_;  // sent in this batch, to read back
  std::size_t done_ = 0;
  std::size_t total_ = 0;
};

}  // namespace zentalo::addressbook::sync
