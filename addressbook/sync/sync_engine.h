#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "addressbook/store/person.h"
#include "addressbook/store/synced_card.h"
#include "addressbook/sync/card_fields.h"
#include "addressbook/sync/dav_href.h"
#include "addressbook/sync/dav_server.h"
#include "addressbook/sync/sync_plan.h"

// The two-way sync of the contacts with one CardDAV address book
// (Zentalo's own): the requests that carry out what the planner decides
// (sync_plan.h). It runs on a thread of its own over a copy of the
// document's contacts and hands back batches of changes, each whole,
// which the document takes on its own thread (apply_sync.h).
namespace zentalo::addressbook::sync {

struct SyncBatch;

// Called from the sync's thread.
class SyncProgress {
 public:
  virtual ~SyncProgress() = default;
  // `done` of `total` cards fetched or sent so far.
  virtual void Progress(std::size_t done, std::size_t total) = 0;
  // A batch is whole: true when it was taken (to be applied and saved at
  // once), false to have it in the result.
  virtual bool TakeBatch(SyncBatch& batch) {
    (void)batch;
    return false;
  }
};

// The UID of a new card whose contact has no id (a contact always has one
// in the document): random in the program, counted in the tests.
class UidSource {
 public:
  virtual ~UidSource() = default;
  virtual std::string NewUid() = 0;
};

enum class SyncOutcome {
  kSynced,     // both sides agree, but for deletions held back (SyncResult::held...)
  kCancelled,  // told to stop: the batches done so far are whole
  kFailed,     // a request failed (SyncResult::failure): the same
};

// One change for the document, naming its contact by id.
struct SyncedContact {
  enum class Kind { kAdd, kUpdate, kRemove };
  Kind kind = Kind::kAdd;
  ContactId contact;  // kUpdate, kRemove: the contact meant
  Person before;      // kUpdate, kRemove: its fields when the sync began
  Person after;       // kAdd, kUpdate: its fields and card after the sync (no card: none)
};

// What one batch of requests changed, whole: applied and saved as it
// comes, so that a sync stopped at any moment, by a crash too, leaves a
// file from which the next sync neither doubles nor loses anything.
struct SyncBatch {
  std::vector<SyncedContact> changes;
  std::vector<std::string> removedDone;  // hrefs of removed cards the sync saw to
  std::vector<RefusedUpload> refused;    // uploads the server refused
  std::vector<ContactId> accepted;       // contacts whose upload went through
  bool empty() const { return changes.empty() && removedDone.empty() && refused.empty() && accepted.empty(); }
};

struct SyncResult {
  SyncOutcome outcome = SyncOutcome::kSynced;
  DavStatus failure = DavStatus::kOk;
  // The batches the progress did not take (SyncProgress::TakeBatch), in
  // the order they were made.
  std::vector<SyncBatch> batches;
  // The server's token and ctag to keep, once every change they cover is
  // in: not while deletions are held or a card's answer was no card, so
  // that they are listed again.
  bool stateReached = false;
  std::string syncToken;
  std::string ctag;
  // Deletions held back for the user: how many contacts each side would lose.
  std::size_t heldServerDeletions = 0;
  std::size_t heldLocalDeletions = 0;
  // The contacts the server refused (their names), and answers that were
  // no card.
  std::vector<std::string> refusedNames;
  std::size_t notCards = 0;
  // For the sync report (sync_texts.h): contacts kept twice because a
  // first sync could not tell them apart, cards left on the server, cards
  // the server refused.
  std::vector<std::string> report;
  std::size_t fetched = 0;
  std::size_t sent = 0;
};

SyncResult RunSync(DavServer& server, const SyncInput& input, UidSource& uids, SyncProgress& progress,
                   const CancelFlag& cancel);

}  // namespace zentalo::addressbook::sync
