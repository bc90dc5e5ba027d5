#include "addressbook/sync/sync_run.h"

#include <algorithm>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>

#include "addressbook/sync/dav_href.h"
#include "addressbook/sync/sync_texts.h"

namespace zentalo::addressbook::sync {

namespace {

// A failure that ends the sync, as opposed to one that leaves a single
// contact for the next sync.
bool EndsTheSync(DavStatus status) {
  switch (status) {
    case DavStatus::kUnreachable:
    case DavStatus::kTlsRefused:
    case DavStatus::kPasswordRefused:
    case DavStatus::kRedirectRefused:
    case DavStatus::kCancelled:
    case DavStatus::kInsufficientStorage:
      return true;
    default:
      return false;
  }
}

// A refusal the server will repeat for the same card: remembered, so that
// the card is not sent again until it changes.
bool RefusesTheCard(DavStatus status) {
  return status == DavStatus::kRefused || status == DavStatus::kConflict || status == DavStatus::kTooLarge;
}

std::string ShownName(const Person& fields) {
  for (const std::size_t field : {Person::DisplayName, Person::LastName, Person::FirstName, Person::WorkCompany}) {
    if (!fields[field].empty()) return std::string(fields[field]);
  }
  return std::string(fields[Person::Email]);
}

SyncedCardPtr MakeCard(std::string uid, std::string href, std::string etag, std::string vcard) {
  return std::make_shared<const SyncedCard>(
      SyncedCard{std::move(uid), std::move(href), std::move(etag), std::move(vcard)});
}

Person WithCard(Person fields, SyncedCardPtr card) {
  fields.SetCard(std::move(card));
  return fields;
}

}  // namespace

void SyncRun::Change(SyncedContact::Kind kind, std::size_t contact, Person after) {
  SyncedContact change;
  change.kind = kind;
  if (contact < in_.contacts.size()) {
    change.contact = in_.contacts[contact].id();
    change.before = in_.contacts[contact];
    change.before.SetCard(nullptr);
  }
  change.after = std::move(after);
  batch_.changes.push_back(std::move(change));
}

void SyncRun::Emit() {
  if (batch_.empty()) return;
  if (!progress_.TakeBatch(batch_)) result_.batches.push_back(std::move(batch_));
  batch_ = SyncBatch{};
}

// What changes only here is noted at once; requests wait for their batch.
void SyncRun::Carry(SyncAction action) {
  switch (action.kind) {
    case SyncAction::Kind::kAddHere:
      ++result_.fetched;
      if (action.report) result_.report.push_back(action.reason);
      if (action.removed < in_.state.removed.size()) batch_.removedDone.push_back(in_.state.removed[action.removed].href);
      Change(SyncedContact::Kind::kAdd, static_cast<std::size_t>(-1), WithCard(action.fields, action.card));
      break;
    case SyncAction::Kind::kTakeServer:
      ++result_.fetched;
      Change(SyncedContact::Kind::kUpdate, action.contact, WithCard(action.fields, action.card));
      break;
    case SyncAction::Kind::kDeleteHere:
      Change(SyncedContact::Kind::kRemove, action.contact, Person());
      break;
    case SyncAction::Kind::kKeepHere:
      // Until it is sent anew it has no card: a sync stopped before that
      // sends it as new.
      Change(SyncedContact::Kind::kUpdate, action.contact, WithCard(action.fields, nullptr));
      break;
    case SyncAction::Kind::kUpload:
      uploads_.push_back(std::move(action));
      break;
    case SyncAction::Kind::kDeleteThere:
      removals_.push_back(std::move(action));
      break;
    case SyncAction::Kind::kForgetRemoved:
      if (action.removed < in_.state.removed.size()) batch_.removedDone.push_back(in_.state.removed[action.removed].href);
      break;
    case SyncAction::Kind::kReport:
      if (action.notCard) ++result_.notCards;
      if (!action.reason.empty()) result_.report.push_back(action.reason);
      break;
  }
}

bool SyncRun::Remove(const SyncAction& removal) {
  const SyncedCard& card = in_.state.removed[removal.removed];
  if (Cancelled()) return false;
  const DavStatus status = server_.Remove(card.href, card.etag);
  Report();
  if (status == DavStatus::kOk || status == DavStatus::kNotFound) {
    batch_.removedDone.push_back(card.href);
    ++result_.sent;
    return true;
  }
  if (status == DavStatus::kPreconditionFailed) {
    std::vector<CardData> cards;
    if (!Fetch({card.href}, cards)) return false;
    // Changed there since: the contact comes back with that edit.
    if (cards.empty()) batch_.removedDone.push_back(card.href);
    for (const CardData& data : cards) Carry(planner_.PlanAfterChangedRemoval(removal.removed, data));
    return true;
  }
  if (EndsTheSync(status)) return Stop(status);
  return true;  // left for the next sync
}

bool SyncRun::Upload(SyncAction upload, bool retried) {
  if (Cancelled()) return false;
  const bool isNew = upload.isNew();
  std::string uid = upload.card != nullptr ? upload.card->uid : upload.uid;
  if (uid.empty()) uid = uids_.NewUid();
  std::string vcard;
  if (upload.card == nullptr || upload.card->vcard.empty()) {
    if (!EnsureDescribed()) return false;
    vcard = CardWithFields(std::string_view(), upload.fields, uid, book_.vcard4 ? CardVersion::k40 : CardVersion::k30);
  } else {
    vcard = CardWithFields(upload.card->vcard, upload.fields, uid, CardVersion::k30);
  }
  const std::string href = upload.card != nullptr && !upload.card->href.empty()
                               ? upload.card->href
                               : HrefForUid(CollectionPath(in_.state.collection), uid);
  std::string etag;
  const DavStatus status =
      isNew ? server_.Create(href, vcard, etag) : server_.Update(href, upload.card->etag, vcard, etag);
  Report();
  const Person& contact = in_.contacts[upload.contact];
  if (status == DavStatus::kOk) {
    ++result_.sent;
    if (!contact.id().empty()) batch_.accepted.push_back(contact.id());
    upload.card = MakeCard(uid, href, etag, vcard);  // until it is read back: the card as sent
    sent_.push_back(Sent{std::move(upload)});
    return true;
  }
  if (status == DavStatus::kPreconditionFailed && !retried) {
    std::vector<CardData> cards;
    if (!Fetch({href}, cards)) return false;
    if (cards.empty()) return true;  // gone meanwhile: the next sync sees to it
    SyncAction next = planner_.PlanAfterConflict(upload, cards[0]);
    if (next.kind != SyncAction::Kind::kUpload) {
      Carry(std::move(next));
      return true;
    }
    return Upload(std::move(next), true);
  }
  if (status == DavStatus::kInsufficientStorage) {
    result_.report.push_back(AccountFullReport());
    return Stop(status);
  }
  if (EndsTheSync(status)) {
    // A new card whose answer was lost keeps its href, so that the next
    // try finds it (412) instead of making a second one.
    if (isNew && upload.card == nullptr) {
      Change(SyncedContact::Kind::kUpdate, upload.contact,
             WithCard(contact, MakeCard(uid, href, std::string(), std::string())));
    }
    return Stop(status);
  }
  // Refused: kept here as it is, shown, and not sent again until it changes.
  const std::string name = ShownName(upload.fields);
  result_.refusedNames.push_back(name);
  result_.report.push_back(RefusedReport(name));
  if (RefusesTheCard(status) && !contact.id().empty()) {
    batch_.refused.push_back(RefusedUpload{contact.id(), FieldsDigest(contact)});
  }
  return true;
}

bool SyncRun::Reread() {
  if (sent_.empty()) return true;
  // Servers rewrite what they are sent: the contact keeps the card as the
  // server has it, and its fields as that card gives them.
  std::vector<std::string> hrefs;
  for (const Sent& sent : sent_) hrefs.push_back(sent.upload.card->href);
  std::vector<CardData> cards;
  const bool fetched = Fetch(hrefs, cards);
  std::unordered_map<std::string, const CardData*> byHref;
  for (const CardData& card : cards) byHref[CanonicalHref(card.href)] = &card;
  for (Sent& sent : sent_) {
    const auto it = byHref.find(CanonicalHref(sent.upload.card->href));
    SyncedCardPtr card = sent.upload.card;
    Person fields = sent.upload.fields;
    if (it != byHref.end() && IsVCardText(it->second->vcard)) {
      card = MakeCard(card->uid, it->second->href, it->second->etag, it->second->vcard);
      fields = FieldsOfCard(card->vcard);
    }
    Change(SyncedContact::Kind::kUpdate, sent.upload.contact, WithCard(std::move(fields), std::move(card)));
  }
  sent_.clear();
  return fetched;
}

// The requests, in batches: the deletions on the server, then the uploads,
// each batch read back and handed on whole.
bool SyncRun::CarryRequests() {
  total_ += removals_.size() + uploads_.size();
  for (std::size_t at = 0; at < removals_.size(); ++at) {
    const bool ok = Remove(removals_[at]);
    if (!ok || (at + 1) % kRequestsPerBatch == 0) Emit();
    if (!ok) return false;
  }
  Emit();
  std::vector<SyncAction> uploads = std::move(uploads_);
  for (std::size_t at = 0; at < uploads.size(); ++at) {
    const bool ok = Upload(std::move(uploads[at]), false);
    if (!ok || (at + 1) % kRequestsPerBatch == 0 || at + 1 == uploads.size()) {
      // What was sent is read back even when a later request failed.
      const bool reread = Reread();
      Emit();
      if (!ok || !reread) return false;
    }
  }
  Emit();
  return true;
}

SyncResult SyncRun::Run() {
  bool synced = false;
  try {
    synced = Steps();
  } catch (const std::bad_alloc&) {
    // An answer or a book too large for this process's memory: what was
    // whole is kept, and nothing leaves the sync's thread.
    batch_ = SyncBatch{};
    synced = Stop(DavStatus::kTooLarge);
  }
  Emit();
  if (synced) {
    result_.outcome = SyncOutcome::kSynced;
    result_.failure = DavStatus::kOk;
    result_.heldServerDeletions = planner_.serverDeletionsHeld();
    result_.heldLocalDeletions = planner_.localDeletionsHeld();
    // What is held or unread is listed again next time, so the token and
    // ctag stay; else the ones from before our own uploads (what changed after
    // them is looked at next time: our own cards are known by their ETags).
    // An answer that was no card is asked for again next time, as are
    // held deletions.
    if (result_.heldServerDeletions == 0 && result_.notCards == 0) {
      result_.stateReached = true;
      result_.syncToken = newToken_.empty() && !full_ ? in_.state.syncToken : newToken_;
      result_.ctag = !newCtag_.empty() || full_ ? newCtag_ : in_.state.ctag;
    }
  }
  return std::move(result_);
}

bool SyncRun::Steps() {
  if (!ReadListing()) return false;
  std::vector<std::string> toFetch;
  if (!unchanged_) toFetch = planner_.TakeListing(changed_, gone_, full_);
  changed_.clear();
  gone_.clear();
  total_ = toFetch.size();
  for (std::size_t at = 0; at < toFetch.size(); at += kMultigetBatch) {
    const std::size_t end = std::min(toFetch.size(), at + kMultigetBatch);
    std::vector<CardData> cards;
    if (!Fetch(std::vector<std::string>(toFetch.begin() + static_cast<std::ptrdiff_t>(at),
                                        toFetch.begin() + static_cast<std::ptrdiff_t>(end)),
               cards)) {
      return false;
    }
    for (SyncAction& action : planner_.PlanFetched(cards)) Carry(std::move(action));
    Report(end - at);
    // Merges to send go with the uploads below; the rest is whole now.
    Emit();
  }
  for (SyncAction& action : planner_.PlanTheRest()) Carry(std::move(action));
  Emit();
  return CarryRequests();
}

SyncResult RunSync(DavServer& server, const SyncInput& input, UidSource& uids, SyncProgress& progress,
                   const CancelFlag& cancel) {
  SyncRun run(server, input, uids, progress, cancel);
  return run.Run();
}

}  // namespace zentalo::addressbook::sync
