#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "addressbook/store/contact_id.h"
#include "addressbook/store/person.h"
#include "addressbook/store/synced_card.h"
#include "addressbook/sync/dav_server.h"
#include "common/phone/phone_regions.h"

// What a sync does with each contact and card, decided in one place: every
// rule of "nothing lost, nothing doubled" lives here, apart from the
// requests that carry it out (sync_engine.h). The planner is told what the
// contacts were when the sync began and what the server lists and sends,
// and answers with actions, each with its reason. It makes no request.
namespace zentalo::addressbook::sync {

// What the user decided about deletions a sync held back.
enum class HeldDeletions {
  kHold,     // not decided: held again
  kConfirm,  // Sync Now, Yes: carried out
  kRefuse,   // Sync Now, No: the contacts stay on both sides
};

struct SyncInput {
  std::vector<Person> contacts;  // the document's contacts when the sync began
  SyncState state;               // and its sync state
  HeldDeletions held = HeldDeletions::kHold;
  // The home line's country: a first sync matches numbers against it.
  const phone::PhoneRegion* home = &phone::UnitedStates();
};

// A digest of a contact's fields: what a refused upload is remembered by.
std::uint64_t FieldsDigest(const Person& fields);

// Whether `text` is a vCard at all: BEGIN:VCARD first (after blank lines),
// END:VCARD later. An empty answer or an error page is no card.
bool IsVCardText(std::string_view text);

struct SyncAction {
  enum class Kind {
    kAddHere,      // a card new to us: a new contact here
    kTakeServer,   // the server's version replaces the contact (unchanged here, or merged to it)
    kDeleteHere,   // gone on the server and unchanged here
    kKeepHere,     // gone on the server but edited here: kept, its card forgotten, sent anew
    kUpload,       // the contact's fields go to the server (`card`: onto that card; null: a new one)
    kDeleteThere,  // removed here: DELETE with the ETag we last saw
    kForgetRemoved,  // a removed card the server has no more, or never had: nothing to do
    kReport,       // nothing changes; `reason` says why (a card that is no card, ...)
  };
  Kind kind = Kind::kReport;
  std::size_t contact = static_cast<std::size_t>(-1);  // index into SyncInput::contacts
  std::size_t removed = static_cast<std::size_t>(-1);  // index into SyncInput::state.removed
  Person fields;       // the fields that come down (kAddHere, kTakeServer) or go up (kUpload)
  SyncedCardPtr card;  // the server's card they come from or go onto
  std::string uid;     // kUpload of a new card: its UID
  std::string reason;  // for the log and the tests
  bool report = false;   // the reason goes to the sync report as well
  bool notCard = false;  // kReport: the server's answer for the card was no vCard

  bool isNew() const { return kind == Kind::kUpload && (card == nullptr || card->etag.empty()); }
};

// The deletions a listing would make, and whether they are held.
struct DeletionHolds {
  std::size_t serverDeletions = 0;  // synced contacts the server no longer has
  std::size_t localDeletions = 0;   // synced contacts removed here
  bool holdServer = false;
  bool holdLocal = false;
  bool emptied = false;             // the server's address book answered empty
};

// Deletions are held back for the user when at least this many contacts,
// and more than half of those synced, would go on one side at once (a
// contact file that lost most of its contacts, a server that lost most of
// its cards); an address book on the server that answers empty is held back
// whatever its size.
inline constexpr std::size_t kMinHeldDeletions = 5;

class SyncPlanner {
 public:
  explicit SyncPlanner(const SyncInput& input);

  // Step 1, the server's listing: the cards changed since the last sync
  // (or all of them when `full`) and the hrefs gone. A card is one card
  // however often a listing names it, and hrefs are compared as the
  // server's paths are (dav_href.h). Returns the hrefs to fetch: those we
  // do not have as they are.
  std::vector<std::string> TakeListing(const std::vector<CardRef>& changed, const std::vector<std::string>& gone,
                                       bool full);
  // Whether changes since a token name half the cards we have or more,
  // unchanged:
  // a server that answers a token it lost with its whole book (and no
  // removals). The ETag listing then tells what is gone.
  bool LooksLikeEverything(const std::vector<CardRef>& changed) const;
  // Hrefs a fetch found gone meanwhile.
  void TakeGone(const std::vector<std::string>& hrefs);
  // Step 2: the holds, from what the listing would delete on each side and
  // what the user decided.
  const DeletionHolds& Holds();

  // Step 3, each batch of fetched cards as it comes: what each means here.
  std::vector<SyncAction> PlanFetched(const std::vector<CardData>& cards);
  // Step 4, once every card is fetched: the server's deletions, the
  // deletions made here and the contacts to send.
  std::vector<SyncAction> PlanTheRest();

  // An upload the server answered 412 (changed there meanwhile, or made by
  // a try whose answer was lost): `theirs` is its card now. Returns the
  // merge to send once more, or the server's version to take.
  SyncAction PlanAfterConflict(const SyncAction& upload, const CardData& theirs);
  // A deletion the server answered 412: the card changed there, so the
  // contact comes back with that edit.
  SyncAction PlanAfterChangedRemoval(std::size_t removed, const CardData& theirs);

  // Whether a full listing found the book empty (the first sync's name
  // matching, the token) and whether this is a first sync.
  bool firstSync() const { return firstSync_; }
  std::size_t serverDeletionsHeld() const { return holds_.holdServer ? holds_.serverDeletions : 0; }
  std::size_t localDeletionsHeld() const { return holds_.holdLocal ? holds_.localDeletions : 0; }

 private:
  SyncAction PlanCard(const CardData& data);
  SyncAction PlanNewCard(const Person& remote, SyncedCardPtr card);
  std::size_t FirstSyncMatch(const Person& remote, std::string& reason);
  bool Unchanged(std::size_t contact) const;
  bool RefusedAsItIs(std::size_t contact) const;
  bool Many(std::size_t deletions) const;
  SyncAction NewUpload(std::size_t contact, std::string reason) const;

  const SyncInput& in_;
  bool firstSync_ = false;
  bool full_ = false;
  std::size_t listed_ = 0;
  DeletionHolds holds_;
  bool holdsDecided_ = false;
  std::unordered_map<std::string, std::size_t> byHref_;     // a contact's card href, canonical -> index
  std::unordered_map<std::string, std::size_t> removed_;    // a removed card's href, canonical -> index
  std::unordered_map<ContactId, std::size_t, ContactIdHash> unsyncedById_;  // contacts without a card
  std::unordered_map<std::string, std::vector<std::size_t>> unsyncedByName_;
  std::unordered_map<ContactId, std::uint64_t, ContactIdHash> refused_;
  bool refuseServer_ = false;  // the user kept what the server's deletions would take
  bool keptOnServer_ = false;  // the user kept on the server what was deleted here
  std::vector<std::string> gone_;                           // canonical hrefs
  std::unordered_set<std::string> fetchedOnce_;
  std::vector<bool> handled_;
  std::vector<bool> removedHandled_;
};

}  // namespace zentalo::addressbook::sync
