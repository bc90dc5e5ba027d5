#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "addressbook/store/person.h"
#include "addressbook/store/synced_card.h"
#include "addressbook/sync/card_fields.h"
#include "addressbook/sync/dav_server.h"
#include "common/phone/phone_regions.h"

// The two-way sync of the contacts with one CardDAV address book
// (Zentalo's own). It runs on a thread of its own over a copy of the
// document's contacts and returns what to change in the document; the
// document is changed on its own thread (apply_sync.h), all at once.
namespace zentalo::addressbook::sync {

// Called from the sync's thread.
class SyncProgress {
 public:
  virtual ~SyncProgress() = default;
  // `done` of `total` cards fetched or sent so far.
  virtual void Progress(std::size_t done, std::size_t total) = 0;
};

// The UID of a contact the server does not have yet: random in the
// program, counted in the tests.
class UidSource {
 public:
  virtual ~UidSource() = default;
  virtual std::string NewUid() = 0;
};

struct SyncInput {
  std::vector<Person> contacts;  // the document's contacts when the sync began
  SyncState state;               // and its sync state
  // The user confirmed the deletions a sync held back (SyncOutcome::kDeletionsHeld).
  bool deletionsConfirmed = false;
  // The home line's country: a first sync matches numbers against it.
  const phone::PhoneRegion* home = &phone::UnitedStates();
};

enum class SyncOutcome {
  kSynced,         // both sides agree
  kDeletionsHeld,  // nothing done: too many deletions on one side, waiting for the user
  kCancelled,      // told to stop: the changes made so far are in the result
  kFailed,         // a request failed (SyncResult::failure): the same
};

// One change for the document.
struct SyncedContact {
  enum class Kind { kAdd, kUpdate, kRemove };
  Kind kind = Kind::kAdd;
  // The contact meant (kUpdate, kRemove): the one with the card
  // `cardBefore`, or, when that is null, the first contact without a card
  // whose fields are `before`'s.
  SyncedCardPtr cardBefore;
  Person before;  // its fields when the sync began
  Person after;   // kAdd, kUpdate: its fields and card after the sync
};

struct SyncResult {
  SyncOutcome outcome = SyncOutcome::kSynced;
  DavStatus failure = DavStatus::kOk;
  // Each change is whole and was made on the server, so it is applied
  // whatever the outcome.
  std::vector<SyncedContact> changes;
  // The state after the sync: its token and ctag (the old ones unless the
  // sync went through) and the removed contacts' cards still to remove.
  SyncState state;
  // How many of the input's removed cards the sync dealt with: those the
  // document gained since stay for the next sync.
  std::size_t removedSeen = 0;
  // kDeletionsHeld: how many contacts each side would lose.
  std::size_t heldServerDeletions = 0;
  std::size_t heldLocalDeletions = 0;
  // For the sync report: contacts kept twice because a first sync could not
  // tell them apart, cards left on the server, cards the server refused.
  std::vector<std::string> report;
  std::size_t fetched = 0;
  std::size_t sent = 0;
};

// Deletions are held back for the user when at least this many contacts,
// and more than half of those synced, would go on one side at once (an
// emptied address book on the server, a contact file that lost most of
// its contacts); an address book on the server that answers empty is held
// back whatever its size.
inline constexpr std::size_t kMinHeldDeletions = 5;

// The server path new cards go under: `collection`'s path, ending in "/".
std::string CollectionPath(const std::string& collection);
// The href of a new card: the collection's path and the UID, every
// character but letters, digits and "-._~" percent-encoded, then ".vcf".
std::string HrefForUid(const std::string& collectionPath, const std::string& uid);

SyncResult RunSync(DavServer& server, const SyncInput& input, UidSource& uids, SyncProgress& progress,
                   const CancelFlag& cancel);

}  // namespace zentalo::addressbook::sync
