#include "addressbook/sync/sync_engine.h"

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

bool SyncRun::EnsureDescribed() {
  if (described_) return true;
  if (Cancelled()) return false;
  const DavStatus status = server_.Describe(book_);
  if (status != DavStatus::kOk) return Stop(status);
  described_ = true;
  return true;
}

// sync-collection from `token` (empty: from the start) through every page.
bool SyncRun::ReadChangesSince(const std::string& token, std::vector<CardRef>& changed, std::vector<std::string>& gone,
                               std::string& newToken) {
  std::string from = token;
  while (true) {
    if (Cancelled()) return false;
    ChangesSince part;
    const DavStatus status = server_.ChangesSinceToken(from, part);
    if (status != DavStatus::kOk) {
      result_.failure = status;
      return false;
    }
    changed.insert(changed.end(), part.changed.begin(), part.changed.end());
    gone.insert(gone.end(), part.removed.begin(), part.removed.end());
    const bool more = part.more && part.token != from;
    from = part.token;
    if (!more) break;
  }
  newToken = from;
  return true;
}

// The server's changes, written once: a stored token asks for what changed
// since (one request when nothing did); without one, or when the server
// refuses it, everything it has (sync-collection from the start, else the
// ETag listing) is compared with what we know.
bool SyncRun::ReadListing() {
  const std::string& token = in_.state.syncToken;
  if (!token.empty()) {
    if (ReadChangesSince(token, changed_, gone_, newToken_)) {
      if (!planner_.LooksLikeEverything(changed_)) return true;
      // What is gone is what the ETag listing does not name.
      if (Cancelled()) return false;
      std::vector<CardRef> all;
      const DavStatus status = server_.ListCards(all);
      if (status != DavStatus::kOk) return Stop(status);
      changed_ = std::move(all);
      gone_.clear();
      full_ = true;
      return true;
    }
    if (cancel_.load()) return Stop(DavStatus::kCancelled);
    if (result_.failure != DavStatus::kTokenRejected && result_.failure != DavStatus::kUnsupported) {
      return Stop(result_.failure);
    }
    result_.failure = DavStatus::kOk;
    changed_.clear();
    gone_.clear();
  }
  // A server known to have no tokens is asked for its ctag first; any
  // other is asked for everything by sync-collection straight away, with
  // no PROPFIND before it (a server works its token and ctag out from all
  // its cards, as dear as the listing itself).
  const bool ctagServer = token.empty() && !in_.state.ctag.empty();
  if (!ctagServer && ReadEverything()) return true;
  if (result_.failure != DavStatus::kOk) return false;
  if (!EnsureDescribed()) return false;
  newCtag_ = book_.ctag;
  if (ctagServer && in_.state.ctag == book_.ctag && book_.syncToken.empty()) {
    unchanged_ = true;
    return true;
  }
  // The server has tokens since.
  if (ctagServer && !book_.syncToken.empty() && ReadEverything()) return true;
  if (result_.failure != DavStatus::kOk) return false;
  full_ = true;
  if (Cancelled()) return false;
  const DavStatus status = server_.ListCards(changed_);
  if (status != DavStatus::kOk) return Stop(status);
  newToken_.clear();
  return true;
}

// Every card by sync-collection from the start. False when it did not
// go through: with result_.failure set when the sync must stop, clear when
// the server has no such report (or refused it) and the ETag listing is
// next.
bool SyncRun::ReadEverything() {
  full_ = true;
  changed_.clear();
  std::vector<std::string> ignored;
  if (ReadChangesSince(std::string(), changed_, ignored, newToken_)) return true;
  changed_.clear();
  newToken_.clear();
  if (cancel_.load()) {
    Stop(DavStatus::kCancelled);
    return false;
  }
  if (result_.failure != DavStatus::kTokenRejected && result_.failure != DavStatus::kUnsupported) {
    Stop(result_.failure);
    return false;
  }
  result_.failure = DavStatus::kOk;
  return false;
}

bool SyncRun::FetchEach(const std::vector<std::string>& hrefs, std::vector<CardData>& cards) {
  // A server whose multiget fails whole when one card named is gone: one
  // card at a time tells which.
  for (const std::string& href : hrefs) {
    if (Cancelled()) return false;
    MultigetResult one;
    const DavStatus status = server_.Multiget({href}, one);
    if (status == DavStatus::kNotFound) {
      planner_.TakeGone({href});
      continue;
    }
    if (status != DavStatus::kOk) return Stop(status);
    planner_.TakeGone(one.missing);
    for (const std::string& tooLarge : one.tooLarge) result_.report.push_back(CardTooLargeReport(tooLarge));
    result_.notCards += one.notCards.size();
    for (const std::string& notCard : one.notCards) result_.report.push_back(NoCardReport(notCard));
    for (CardData& card : one.cards) cards.push_back(std::move(card));
  }
  return true;
}

bool SyncRun::Fetch(const std::vector<std::string>& hrefs, std::vector<CardData>& cards) {
  for (std::size_t at = 0; at < hrefs.size(); at += kMultigetBatch) {
    if (Cancelled()) return false;
    const std::size_t end = std::min(hrefs.size(), at + kMultigetBatch);
    const std::vector<std::string> part(hrefs.begin() + static_cast<std::ptrdiff_t>(at),
                                        hrefs.begin() + static_cast<std::ptrdiff_t>(end));
    MultigetResult answer;
    const DavStatus status = server_.Multiget(part, answer);
    if (status == DavStatus::kNotFound && part.size() > 1) {
      if (!FetchEach(part, cards)) return false;
      continue;
    }
    if (status == DavStatus::kNotFound) {
      planner_.TakeGone(part);
      continue;
    }
    if (status != DavStatus::kOk) return Stop(status);
    planner_.TakeGone(answer.missing);
    for (const std::string& href : answer.tooLarge) result_.report.push_back(CardTooLargeReport(href));
    result_.notCards += answer.notCards.size();
    for (const std::string& href : answer.notCards) result_.report.push_back(NoCardReport(href));
    for (CardData& card : answer.cards) cards.push_back(std::move(card));
  }
  return true;
}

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

}  // namespace

SyncResult RunSync(DavServer& server, const SyncInput& input, UidSource& uids, SyncProgress& progress,
                   const CancelFlag& cancel) {
  SyncRun run(server, input, uids, progress, cancel);
  return run.Run();
}

}  // namespace zentalo::addressbook::sync
