#include "addressbook/sync/sync_engine.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>

#include "addressbook/sync/contact_merge.h"

namespace zentalo::addressbook::sync {

std::string CollectionPath(const std::string& collection) {
  std::string path = collection;
  const std::size_t scheme = path.find("://");
  if (scheme != std::string::npos) {
    const std::size_t slash = path.find('/', scheme + 3);
    path = slash == std::string::npos ? "/" : path.substr(slash);
  }
  const std::size_t query = path.find_first_of("?#");
  if (query != std::string::npos) path.erase(query);
  if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
  if (path.back() != '/') path.push_back('/');
  return path;
}

std::string HrefForUid(const std::string& collectionPath, const std::string& uid) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string href = collectionPath;
  for (const char c : uid) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
        b == '_' || b == '~') {
      href.push_back(c);
    } else {
      href.push_back('%');
      href.push_back(kHex[b >> 4]);
      href.push_back(kHex[b & 0x0F]);
    }
  }
  return href + ".vcf";
}

namespace {

bool SameFields(const Person& a, const Person& b) { return a == b; }

// Fields with a card set: what a contact is after the sync.
Person WithCard(Person fields, SyncedCardPtr card) {
  fields.SetCard(std::move(card));
  return fields;
}

SyncedCardPtr MakeCard(std::string uid, std::string href, std::string etag, std::string vcard) {
  return std::make_shared<const SyncedCard>(
      SyncedCard{std::move(uid), std::move(href), std::move(etag), std::move(vcard)});
}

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

class SyncRun {
 public:
  SyncRun(DavServer& server, const SyncInput& input, UidSource& uids, SyncProgress& progress,
          const CancelFlag& cancel)
      : server_(server), in_(input), uids_(uids), progress_(progress), cancel_(cancel) {}

  SyncResult Run();

 private:
  bool Steps();
  // A contact to send: index into the input (or npos for a card the sync
  // adds back), the fields to send, and the card they go on (null: new).
  struct Upload {
    std::size_t contact = std::string::npos;
    Person fields;
    SyncedCardPtr card;  // the server's card the fields go on; null for a new one
    SyncedCardPtr cardBefore;
    bool retried = false;
  };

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

  bool ReadRemoteChanges();
  bool HoldsDeletions();
  bool Fetch(const std::vector<std::string>& hrefs, std::vector<CardData>& cards);
  void TakeRemoteCard(CardData card);
  void TakeRemoteRemoval(const std::string& href);
  bool RemoveOnServer();
  bool SendLocalChanges();
  bool Send(Upload upload);
  bool Reread();
  bool EnsureDescribed();
  void Report(std::size_t step = 1) {
    done_ += step;
    progress_.Progress(done_, total_);
  }

  void Change(SyncedContact::Kind kind, std::size_t contact, Person after) {
    SyncedContact change;
    change.kind = kind;
    if (contact < in_.contacts.size()) {
      change.cardBefore = in_.contacts[contact].card();
      change.before = in_.contacts[contact];
      change.before.SetCard(nullptr);
      handled_[contact] = true;
    }
    change.after = std::move(after);
    result_.changes.push_back(std::move(change));
  }

  DavServer& server_;
  const SyncInput& in_;
  UidSource& uids_;
  SyncProgress& progress_;
  const CancelFlag& cancel_;
  SyncResult result_;

  AddressBookState book_;
  bool described_ = false;
  std::string newToken_;
  std::string newCtag_;
  bool fullListing_ = false;
  std::vector<CardRef> changed_;
  std::vector<std::string> gone_;

  std::unordered_map<std::string, std::size_t> byHref_;    // a contact's card href -> its index
  std::unordered_map<std::string, std::size_t> removed_;   // a removed card's href -> its index in state.removed
  std::vector<bool> removedDone_;
  std::vector<bool> handled_;
  bool firstSync_ = false;
  std::unordered_map<std::string, std::vector<std::size_t>> unsyncedByName_;
  std::vector<Upload> uploads_;
  std::vector<Upload> sent_;  // sent, to read back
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

bool SyncRun::ReadRemoteChanges() {
  const std::string& token = in_.state.syncToken;
  // A stored token: one request when nothing changed.
  if (!token.empty()) {
    ChangesSince changes;
    std::string from = token;
    DavStatus status = DavStatus::kOk;
    do {
      if (Cancelled()) return false;
      changes.more = false;
      ChangesSince part;
      status = server_.ChangesSinceToken(from, part);
      if (status != DavStatus::kOk) break;
      changes.changed.insert(changes.changed.end(), part.changed.begin(), part.changed.end());
      changes.removed.insert(changes.removed.end(), part.removed.begin(), part.removed.end());
      changes.more = part.more && part.token != from;
      from = part.token;
      changes.token = part.token;
    } while (changes.more);
    if (status == DavStatus::kOk) {
      changed_ = std::move(changes.changed);
      gone_ = std::move(changes.removed);
      newToken_ = changes.token;
      return true;
    }
    if (status != DavStatus::kTokenRejected && status != DavStatus::kUnsupported) return Stop(status);
  }
  if (!EnsureDescribed()) return false;
  newCtag_ = book_.ctag;
  if (token.empty() && !in_.state.ctag.empty() && in_.state.ctag == book_.ctag && book_.syncToken.empty()) {
    return true;  // a server without tokens whose address book has not changed
  }
  // Everything the server has, against what we know: by sync-collection
  // from the start when the server has it, else by listing.
  std::vector<CardRef> all;
  bool listed = false;
  if (!book_.syncToken.empty()) {
    std::string from;
    ChangesSince part;
    DavStatus status = DavStatus::kOk;
    do {
      if (Cancelled()) return false;
      part = ChangesSince{};
      status = server_.ChangesSinceToken(from, part);
      if (status != DavStatus::kOk) break;
      all.insert(all.end(), part.changed.begin(), part.changed.end());
      const bool more = part.more && part.token != from;
      from = part.token;
      if (!more) break;
    } while (true);
    if (status == DavStatus::kOk) {
      listed = true;
      newToken_ = from;
    } else if (status != DavStatus::kTokenRejected && status != DavStatus::kUnsupported) {
      return Stop(status);
    }
  }
  if (!listed) {
    if (Cancelled()) return false;
    all.clear();
    const DavStatus status = server_.ListCards(all);
    if (status != DavStatus::kOk) return Stop(status);
    newToken_.clear();
  }
  fullListing_ = true;
  std::unordered_map<std::string, bool> present;
  for (const CardRef& ref : all) present[ref.href] = true;
  for (const auto& known : byHref_) {
    if (present.find(known.first) == present.end()) gone_.push_back(known.first);
  }
  for (const SyncedCard& removed : in_.state.removed) {
    if (!removed.href.empty() && present.find(removed.href) == present.end()) gone_.push_back(removed.href);
  }
  changed_ = std::move(all);
  return true;
}

bool SyncRun::HoldsDeletions() {
  if (in_.deletionsConfirmed) return false;
  std::size_t synced = in_.state.removed.size();
  for (const Person& person : in_.contacts) synced += person.card() != nullptr && !person.card()->etag.empty();
  std::size_t serverDeletions = 0;
  for (const std::string& href : gone_) {
    const auto it = byHref_.find(href);
    if (it != byHref_.end() && !in_.contacts[it->second].card()->etag.empty()) ++serverDeletions;
  }
  const std::size_t localDeletions = in_.state.removed.size();
  const auto many = [synced](std::size_t deletions) {
    return deletions >= kMinHeldDeletions && deletions * 2 > synced;
  };
  const bool emptied = fullListing_ && changed_.empty() && serverDeletions > 0;
  if (!many(serverDeletions) && !emptied && !many(localDeletions)) return false;
  result_.outcome = SyncOutcome::kDeletionsHeld;
  result_.heldServerDeletions = serverDeletions;
  result_.heldLocalDeletions = localDeletions;
  return true;
}

bool SyncRun::Fetch(const std::vector<std::string>& hrefs, std::vector<CardData>& cards) {
  for (std::size_t at = 0; at < hrefs.size(); at += kMultigetBatch) {
    if (Cancelled()) return false;
    const std::size_t end = std::min(hrefs.size(), at + kMultigetBatch);
    MultigetResult part;
    const DavStatus status = server_.Multiget(std::vector<std::string>(hrefs.begin() + at, hrefs.begin() + end), part);
    if (status != DavStatus::kOk) return Stop(status);
    for (std::string& href : part.missing) gone_.push_back(std::move(href));
    for (const std::string& href : part.tooLarge) {
      result_.report.push_back("A card too large to take was left on the server: " + href);
    }
    for (CardData& card : part.cards) cards.push_back(std::move(card));
  }
  return true;
}

void SyncRun::TakeRemoteCard(CardData data) {
  ++result_.fetched;
  const Person remote = FieldsOfCard(data.vcard);
  std::string uid = UidOfCard(data.vcard);
  const auto removed = removed_.find(data.href);
  if (removed != removed_.end()) {
    // Removed here, changed there: kept, with the server's edit.
    removedDone_[removed->second] = true;
  }
  const auto local = byHref_.find(data.href);
  if (local == byHref_.end()) {
    SyncedCardPtr card = MakeCard(std::move(uid), data.href, std::move(data.etag), std::move(data.vcard));
    if (firstSync_) {
      // The same contact on both sides before their first sync: one contact.
      const MatchKey key = MatchKeyOf(remote, *in_.home);
      const auto named = unsyncedByName_.find(key.name);
      if (!key.name.empty() && named != unsyncedByName_.end()) {
        std::vector<std::size_t> candidates;
        std::vector<std::size_t> sharing;
        for (const std::size_t i : named->second) {
          if (handled_[i]) continue;
          candidates.push_back(i);
          const MatchKey mine = MatchKeyOf(in_.contacts[i], *in_.home);
          if (mine.SharesNumberWith(key)) sharing.push_back(i);
        }
        std::size_t match = std::string::npos;
        if (sharing.size() == 1) {
          match = sharing[0];
        } else if (sharing.empty() && candidates.size() == 1 &&
                   (!key.HasNumbers() || !MatchKeyOf(in_.contacts[candidates[0]], *in_.home).HasNumbers())) {
          match = candidates[0];
        }
        if (match != std::string::npos) {
          bool conflicted = false;
          Person merged = MergeFields(Person(), in_.contacts[match], remote, conflicted);
          if (SameFields(merged, remote)) {
            Change(SyncedContact::Kind::kUpdate, match, WithCard(remote, card));
          } else {
            handled_[match] = true;
            uploads_.push_back(Upload{match, std::move(merged), card, nullptr, false});
          }
          return;
        }
        if (!candidates.empty()) {
          result_.report.push_back("Kept both: " + std::string(in_.contacts[candidates[0]][Person::DisplayName].empty()
                                                                   ? key.name
                                                                   : in_.contacts[candidates[0]][Person::DisplayName]));
        }
      }
    }
    Change(SyncedContact::Kind::kAdd, std::string::npos, WithCard(remote, std::move(card)));
    return;
  }
  const std::size_t i = local->second;
  const Person& mine = in_.contacts[i];
  const SyncedCardPtr& old = mine.card();
  SyncedCardPtr card = MakeCard(old->uid, data.href, std::move(data.etag), std::move(data.vcard));
  const Person base = FieldsOfCard(old->vcard);
  if (SameFields(mine, base)) {
    Change(SyncedContact::Kind::kUpdate, i, WithCard(remote, std::move(card)));
    return;
  }
  // Changed on both sides: merged field by field, and the merge sent back.
  bool conflicted = false;
  Person merged = MergeFields(base, mine, remote, conflicted);
  if (SameFields(merged, remote)) {
    Change(SyncedContact::Kind::kUpdate, i, WithCard(remote, std::move(card)));
    return;
  }
  handled_[i] = true;
  uploads_.push_back(Upload{i, std::move(merged), std::move(card), old, false});
}

void SyncRun::TakeRemoteRemoval(const std::string& href) {
  const auto removed = removed_.find(href);
  if (removed != removed_.end()) removedDone_[removed->second] = true;  // gone on both sides
  const auto local = byHref_.find(href);
  if (local == byHref_.end() || handled_[local->second]) return;
  const std::size_t i = local->second;
  const Person& mine = in_.contacts[i];
  if (mine.card()->etag.empty()) return;  // never reached the server: sent below
  if (SameFields(mine, FieldsOfCard(mine.card()->vcard))) {
    Change(SyncedContact::Kind::kRemove, i, Person());
    return;
  }
  // Removed there, edited here: kept with the edit, sent anew under its
  // own UID, with the properties the card had.
  handled_[i] = true;
  SyncedCardPtr unsent = MakeCard(mine.card()->uid, mine.card()->href, std::string(), mine.card()->vcard);
  uploads_.push_back(Upload{i, mine, std::move(unsent), mine.card(), false});
}

bool SyncRun::RemoveOnServer() {
  for (std::size_t r = 0; r < in_.state.removed.size(); ++r) {
    if (removedDone_[r]) continue;
    const SyncedCard& card = in_.state.removed[r];
    if (card.etag.empty()) {  // never reached the server
      removedDone_[r] = true;
      continue;
    }
    if (Cancelled()) return false;
    const DavStatus status = server_.Remove(card.href, card.etag);
    Report();
    if (status == DavStatus::kOk || status == DavStatus::kNotFound) {
      removedDone_[r] = true;
      ++result_.sent;
      continue;
    }
    if (status == DavStatus::kPreconditionFailed) {
      // Changed on the server since: kept, with that edit.
      std::vector<CardData> cards;
      if (!Fetch({card.href}, cards)) return false;
      removedDone_[r] = true;
      for (CardData& data : cards) TakeRemoteCard(std::move(data));
      continue;
    }
    if (EndsTheSync(status)) return Stop(status);
  }
  return true;
}

bool SyncRun::Send(Upload upload) {
  if (Cancelled()) return false;
  const bool isNew = upload.card == nullptr || upload.card->etag.empty();
  std::string uid = upload.card != nullptr ? upload.card->uid : std::string();
  std::string vcard;
  if (upload.card == nullptr || upload.card->vcard.empty()) {
    if (!EnsureDescribed()) return false;
    if (upload.card == nullptr) uid = uids_.NewUid();
    vcard = CardWithFields(std::string_view(), upload.fields, uid, book_.vcard4 ? CardVersion::k40 : CardVersion::k30);
  } else {
    vcard = CardWithFields(upload.card->vcard, upload.fields, uid, CardVersion::k30);
  }
  const std::string href =
      upload.card != nullptr && !upload.card->href.empty() ? upload.card->href
                                                           : HrefForUid(CollectionPath(in_.state.collection), uid);
  std::string etag;
  const DavStatus status = isNew ? server_.Create(href, vcard, etag)
                                 : server_.Update(href, upload.card->etag, vcard, etag);
  Report();
  // What the contact holds until it is read back: the card as sent.
  SyncedCardPtr sent = MakeCard(uid, href, etag, vcard);
  if (status == DavStatus::kOk) {
    ++result_.sent;
    upload.card = std::move(sent);
    sent_.push_back(std::move(upload));
    return true;
  }
  if (status == DavStatus::kPreconditionFailed && !upload.retried) {
    // Changed there meanwhile (or, for a new card, made by a try whose
    // answer was lost): merged with the server's card and sent once more.
    std::vector<CardData> cards;
    if (!Fetch({href}, cards)) return false;
    if (cards.empty()) return true;  // gone meanwhile: the next sync sees to it
    const Person remote = FieldsOfCard(cards[0].vcard);
    const Person base = upload.card != nullptr && !upload.card->etag.empty() ? FieldsOfCard(upload.card->vcard) : Person();
    bool conflicted = false;
    Person merged = MergeFields(base, upload.fields, remote, conflicted);
    SyncedCardPtr theirs = MakeCard(UidOfCard(cards[0].vcard).empty() ? uid : UidOfCard(cards[0].vcard), href,
                                    cards[0].etag, cards[0].vcard);
    ++result_.fetched;
    if (SameFields(merged, remote)) {
      Change(SyncedContact::Kind::kUpdate, upload.contact, WithCard(remote, std::move(theirs)));
      return true;
    }
    upload.fields = std::move(merged);
    upload.card = std::move(theirs);
    upload.retried = true;
    return Send(std::move(upload));
  }
  if (status == DavStatus::kInsufficientStorage) {
    result_.report.push_back("The server's account is full: contacts were not sent.");
    return Stop(status);
  }
  if (EndsTheSync(status)) {
    // A new card whose answer was lost keeps its href, so that the next
    // try finds it (412) instead of making a second one.
    if (isNew && upload.contact != std::string::npos && (upload.card == nullptr)) {
      Change(SyncedContact::Kind::kUpdate, upload.contact,
             WithCard(upload.fields, MakeCard(uid, href, std::string(), std::string())));
    }
    return Stop(status);
  }
  result_.report.push_back("The server refused a contact: " + std::string(upload.fields[Person::DisplayName].empty()
                                                                            ? upload.fields[Person::LastName]
                                                                            : upload.fields[Person::DisplayName]));
  return true;
}

bool SyncRun::SendLocalChanges() {
  // Contacts changed here, contacts the server does not have yet.
  for (std::size_t i = 0; i < in_.contacts.size(); ++i) {
    if (handled_[i]) continue;
    const Person& mine = in_.contacts[i];
    const SyncedCardPtr& card = mine.card();
    if (card == nullptr) {
      uploads_.push_back(Upload{i, mine, nullptr, nullptr, false});
    } else if (card->etag.empty()) {
      // Sent before without an answer: sent again under the same href.
      SyncedCardPtr unsent = card->vcard.empty() ? MakeCard(card->uid, card->href, std::string(), std::string()) : card;
      uploads_.push_back(Upload{i, mine, std::move(unsent), card, false});
    } else if (!SameFields(mine, FieldsOfCard(card->vcard))) {
      uploads_.push_back(Upload{i, mine, card, card, false});
    }
  }
  total_ += uploads_.size();
  for (Upload& upload : uploads_) {
    if (!Send(std::move(upload))) return false;
  }
  return true;
}

bool SyncRun::Reread() {
  // Servers rewrite what they are sent: the contact keeps the card as the
  // server has it, and its fields as that card gives them.
  std::vector<std::string> hrefs;
  for (const Upload& upload : sent_) hrefs.push_back(upload.card->href);
  std::vector<CardData> cards;
  const bool fetched = Fetch(hrefs, cards);
  std::unordered_map<std::string, CardData*> byHref;
  for (CardData& card : cards) byHref[card.href] = &card;
  for (Upload& upload : sent_) {
    const auto it = byHref.find(upload.card->href);
    SyncedCardPtr card = upload.card;
    Person fields = upload.fields;
    if (it != byHref.end()) {
      card = MakeCard(upload.card->uid, it->second->href, it->second->etag, it->second->vcard);
      fields = FieldsOfCard(card->vcard);
    }
    Change(SyncedContact::Kind::kUpdate, upload.contact, WithCard(std::move(fields), std::move(card)));
  }
  return fetched;
}

SyncResult SyncRun::Run() {
  const bool synced = Steps();
  // The removed contacts' cards the sync did not see to wait for the next.
  result_.state.removed.clear();
  for (std::size_t r = 0; r < in_.state.removed.size(); ++r) {
    if (!removedDone_[r]) result_.state.removed.push_back(in_.state.removed[r]);
  }
  if (synced) {
    // The token and ctag from before our own uploads: whatever changed after
    // them is looked at next time (our own cards are known by their ETags).
    result_.state.syncToken = newToken_.empty() && !fullListing_ ? in_.state.syncToken : newToken_;
    if (!newCtag_.empty() || fullListing_) result_.state.ctag = newCtag_;
    result_.outcome = SyncOutcome::kSynced;
  }
  return std::move(result_);
}

bool SyncRun::Steps() {
  result_.state = in_.state;
  result_.removedSeen = in_.state.removed.size();
  handled_.assign(in_.contacts.size(), false);
  removedDone_.assign(in_.state.removed.size(), false);
  bool anyCard = false;
  for (std::size_t i = 0; i < in_.contacts.size(); ++i) {
    const SyncedCardPtr& card = in_.contacts[i].card();
    if (card == nullptr) continue;
    anyCard = true;
    if (!card->href.empty()) byHref_[card->href] = i;
  }
  for (std::size_t r = 0; r < in_.state.removed.size(); ++r) removed_[in_.state.removed[r].href] = r;
  firstSync_ = !anyCard && in_.state.syncToken.empty() && in_.state.ctag.empty() && in_.state.removed.empty();
  if (firstSync_) {
    for (std::size_t i = 0; i < in_.contacts.size(); ++i) {
      const std::string name = MatchKeyOf(in_.contacts[i], *in_.home).name;
      if (!name.empty()) unsyncedByName_[name].push_back(i);
    }
  }

  if (!ReadRemoteChanges()) return false;
  // Cards we already have as they are (our own uploads coming back) are not
  // fetched again.
  std::vector<std::string> toFetch;
  for (const CardRef& ref : changed_) {
    const auto local = byHref_.find(ref.href);
    if (local != byHref_.end() && in_.contacts[local->second].card()->etag == ref.etag) continue;
    const auto removed = removed_.find(ref.href);
    if (removed != removed_.end() && in_.state.removed[removed->second].etag == ref.etag) continue;
    toFetch.push_back(ref.href);
  }
  if (HoldsDeletions()) return false;
  total_ = toFetch.size() + in_.state.removed.size();

  for (std::size_t at = 0; at < toFetch.size(); at += kMultigetBatch) {
    const std::size_t end = std::min(toFetch.size(), at + kMultigetBatch);
    std::vector<CardData> cards;
    if (!Fetch(std::vector<std::string>(toFetch.begin() + at, toFetch.begin() + end), cards)) return false;
    for (CardData& card : cards) TakeRemoteCard(std::move(card));
    Report(end - at);
  }
  for (const std::string& href : gone_) TakeRemoteRemoval(href);
  const bool ok = RemoveOnServer() && SendLocalChanges();
  // What was sent is read back even when a later request failed.
  const bool reread = Reread();
  return ok && reread;
}

}  // namespace

SyncResult RunSync(DavServer& server, const SyncInput& input, UidSource& uids, SyncProgress& progress,
                   const CancelFlag& cancel) {
  SyncRun run(server, input, uids, progress, cancel);
  return run.Run();
}

}  // namespace zentalo::addressbook::sync
