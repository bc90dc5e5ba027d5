#include "addressbook/sync/sync_plan.h"

#include <memory>
#include <utility>

#include "addressbook/sync/card_fields.h"
#include "addressbook/sync/contact_merge.h"
#include "addressbook/sync/dav_href.h"
#include "addressbook/sync/sync_texts.h"

namespace zentalo::addressbook::sync {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

SyncedCardPtr MakeCard(std::string uid, std::string href, std::string etag, std::string vcard) {
  return std::make_shared<const SyncedCard>(
      SyncedCard{std::move(uid), std::move(href), std::move(etag), std::move(vcard)});
}

SyncAction Action(SyncAction::Kind kind, std::size_t contact, Person fields, SyncedCardPtr card, std::string reason) {
  SyncAction action;
  action.kind = kind;
  action.contact = contact;
  action.fields = std::move(fields);
  action.card = std::move(card);
  action.reason = std::move(reason);
  return action;
}

// The one decision for a contact both sides have: `base` is what both had
// at the last sync (the server's card itself where ours went up unanswered),
// `mine` the contact here, `remote` the server's card. The server's version
// is taken when nothing changed here or the merge is the server's; else the
// merge goes up.
SyncAction Reconcile(std::size_t contact, const Person& base, const Person& mine, const Person& remote,
                     SyncedCardPtr card, const std::string& why) {
  if (mine == base) return Action(SyncAction::Kind::kTakeServer, contact, remote, std::move(card), why);
  bool conflicted = false;
  Person merged = MergeFields(base, mine, remote, conflicted);
  if (merged == remote) return Action(SyncAction::Kind::kTakeServer, contact, remote, std::move(card), why + ", alike");
  return Action(SyncAction::Kind::kUpload, contact, std::move(merged), std::move(card),
                why + (conflicted ? ": merged, ours in the notes where both changed a field" : ": merged"));
}

bool IsBlankLine(std::string_view line) {
  for (const char c : line) {
    if (c != ' ' && c != '\t' && c != '\r') return false;
  }
  return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::uint64_t FieldsDigest(const Person& fields) {
  // FNV-1a over every field and its end, so that moving text from one
  // field to the next changes the digest too.
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (std::size_t field = 0; field < Person::kFieldCount; ++field) {
    for (const char c : fields[field]) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 0x100000001B3ull;
    }
    hash ^= 0x1F;
    hash *= 0x100000001B3ull;
  }
  return hash;
}

bool IsVCardText(std::string_view text) {
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (!IsBlankLine(line)) {
      if (!StartsWithNoCase(line, "BEGIN:VCARD")) return false;
      for (std::size_t next = end; next != std::string_view::npos && next + 1 < text.size();) {
        const std::size_t lineEnd = text.find('\n', next + 1);
        if (StartsWithNoCase(text.substr(next + 1), "END:VCARD")) return true;
        next = lineEnd;
      }
      return false;
    }
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return false;
}

SyncPlanner::SyncPlanner(const SyncInput& input) : in_(input) {
  handled_.assign(in_.contacts.size(), false);
  removedHandled_.assign(in_.state.removed.size(), false);
  // Until a sync has gone through, contacts without a card may already be
  // on the server (the same person entered on the phone), even when an
  // earlier try gave some of them cards before it stopped.
  firstSync_ = in_.state.syncToken.empty() && in_.state.ctag.empty();
  for (std::size_t i = 0; i < in_.contacts.size(); ++i) {
    const Person& contact = in_.contacts[i];
    if (contact.card() != nullptr) {
      if (!contact.card()->href.empty()) byHref_[CanonicalHref(contact.card()->href)] = i;
      continue;
    }
    if (!contact.id().empty()) unsyncedById_[contact.id()] = i;
    if (firstSync_) {
      const std::string name = MatchKeyOf(contact, *in_.home).name;
      if (!name.empty()) unsyncedByName_[name].push_back(i);
    }
  }
  for (std::size_t r = 0; r < in_.state.removed.size(); ++r) removed_[CanonicalHref(in_.state.removed[r].href)] = r;
  for (const RefusedUpload& upload : in_.state.refused) refused_[upload.contact] = upload.fields;

  // The deletions made here are known before the server is asked.
  for (const SyncedCard& card : in_.state.removed) holds_.localDeletions += !card.etag.empty();
}

bool SyncPlanner::Many(std::size_t deletions) const {
  std::size_t synced = holds_.localDeletions;
  for (const Person& contact : in_.contacts) synced += contact.card() != nullptr && !contact.card()->etag.empty();
  return deletions >= kMinHeldDeletions && deletions * 2 > synced;
}

std::vector<std::string> SyncPlanner::TakeListing(const std::vector<CardRef>& changed,
                                                  const std::vector<std::string>& gone, bool full) {
  full_ = full;
  // Each card once, by its canonical href; a later mention's ETag wins.
  std::unordered_map<std::string, std::size_t> listed;
  std::vector<CardRef> unique;
  for (const CardRef& ref : changed) {
    std::string canonical = CanonicalHref(ref.href);
    const auto it = listed.find(canonical);
    if (it != listed.end()) {
      unique[it->second].etag = ref.etag;
      continue;
    }
    listed.emplace(std::move(canonical), unique.size());
    unique.push_back(ref);
  }
  listed_ = unique.size();

  // The user kept the contacts a mass deletion here would have taken from
  // the server: their cards come down again as new contacts.
  const bool refuseLocal = in_.held == HeldDeletions::kRefuse && Many(holds_.localDeletions);
  std::unordered_set<std::string> comeBack;
  if (refuseLocal) {
    for (std::size_t r = 0; r < in_.state.removed.size(); ++r) {
      if (in_.state.removed[r].etag.empty()) continue;
      comeBack.insert(CanonicalHref(in_.state.removed[r].href));
    }
    for (const std::string& href : comeBack) removed_.erase(href);
    keptOnServer_ = true;
  }

  std::vector<std::string> fetch;
  for (const CardRef& ref : unique) {
    const std::string canonical = CanonicalHref(ref.href);
    const auto local = byHref_.find(canonical);
    if (local != byHref_.end() && in_.contacts[local->second].card()->etag == ref.etag) continue;
    const auto removed = removed_.find(canonical);
    if (removed != removed_.end() && in_.state.removed[removed->second].etag == ref.etag) continue;
    fetch.push_back(ref.href);
  }
  if (full) {
    for (const auto& known : byHref_) {
      if (listed.find(known.first) == listed.end()) gone_.push_back(known.first);
    }
    for (const auto& removed : removed_) {
      if (listed.find(removed.first) == listed.end()) gone_.push_back(removed.first);
    }
    for (const std::string& href : comeBack) {
      if (listed.find(href) == listed.end()) gone_.push_back(href);
    }
  } else {
    for (const std::string& href : gone) gone_.push_back(CanonicalHref(href));
    // A delta names only what changed: the kept cards are fetched by name.
    for (const std::string& href : comeBack) {
      if (listed.find(href) == listed.end()) {
        for (const SyncedCard& card : in_.state.removed) {
          if (CanonicalHref(card.href) == href) fetch.push_back(card.href);
        }
      }
    }
  }
  return fetch;
}

bool SyncPlanner::LooksLikeEverything(const std::vector<CardRef>& changed) const {
  std::size_t known = 0;
  for (const Person& contact : in_.contacts) known += contact.card() != nullptr && !contact.card()->etag.empty();
  std::unordered_set<std::string> unchanged;
  for (const CardRef& ref : changed) {
    const std::string href = CanonicalHref(ref.href);
    const auto local = byHref_.find(href);
    if (local != byHref_.end() && in_.contacts[local->second].card()->etag == ref.etag) unchanged.insert(href);
  }
  // Our own uploads of the last sync come back so too, but seldom half of
  // the book; when they do, the listing costs one request more, once.
  return !unchanged.empty() && unchanged.size() * 2 >= known;
}

void SyncPlanner::TakeGone(const std::vector<std::string>& hrefs) {
  for (const std::string& href : hrefs) gone_.push_back(CanonicalHref(href));
  holdsDecided_ = false;
}

const DeletionHolds& SyncPlanner::Holds() {
  if (holdsDecided_) return holds_;
  holdsDecided_ = true;
  // Only what would go: a contact edited here stays whatever the server did.
  std::unordered_set<std::string> counted;
  std::size_t goneSynced = 0;
  holds_.serverDeletions = 0;
  for (const std::string& href : gone_) {
    const auto it = byHref_.find(href);
    if (it == byHref_.end() || in_.contacts[it->second].card()->etag.empty()) continue;
    if (!counted.insert(href).second) continue;
    ++goneSynced;
    if (Unchanged(it->second)) ++holds_.serverDeletions;
  }
  // Every synced contact gone and nothing listed: an emptied book, as a
  // server that lost its data answers, held whatever its size.
  std::size_t synced = 0;
  for (const Person& contact : in_.contacts) synced += contact.card() != nullptr && !contact.card()->etag.empty();
  holds_.emptied = listed_ == 0 && holds_.serverDeletions > 0 && goneSynced == synced;
  const bool wouldHoldServer = Many(holds_.serverDeletions) || holds_.emptied;
  const bool wouldHoldLocal = Many(holds_.localDeletions);
  holds_.holdServer = wouldHoldServer && in_.held == HeldDeletions::kHold;
  holds_.holdLocal = wouldHoldLocal && in_.held == HeldDeletions::kHold;
  refuseServer_ = wouldHoldServer && in_.held == HeldDeletions::kRefuse;
  return holds_;
}

bool SyncPlanner::Unchanged(std::size_t contact) const {
  const Person& mine = in_.contacts[contact];
  return mine == FieldsOfCard(mine.card()->vcard);
}

bool SyncPlanner::RefusedAsItIs(std::size_t contact) const {
  const Person& mine = in_.contacts[contact];
  const auto it = refused_.find(mine.id());
  return it != refused_.end() && it->second == FieldsDigest(mine);
}

std::vector<SyncAction> SyncPlanner::PlanFetched(const std::vector<CardData>& cards) {
  std::vector<SyncAction> actions;
  for (const CardData& data : cards) {
    if (!fetchedOnce_.insert(CanonicalHref(data.href)).second) continue;  // named twice in one answer
    SyncAction action = PlanCard(data);
    if (action.kind == SyncAction::Kind::kReport && action.reason.empty()) continue;
    actions.push_back(std::move(action));
  }
  return actions;
}

SyncAction SyncPlanner::PlanCard(const CardData& data) {
  if (!IsVCardText(data.vcard)) {
    SyncAction nothing = Action(SyncAction::Kind::kReport, kNone, Person(), nullptr, NoCardReport(data.href));
    nothing.notCard = true;
    return nothing;
  }
  const std::string canonical = CanonicalHref(data.href);
  const Person remote = FieldsOfCard(data.vcard);
  const auto removed = removed_.find(canonical);
  if (removed != removed_.end()) {
    // Removed here, changed there: kept, with the server's edit.
    removedHandled_[removed->second] = true;
    SyncedCardPtr card = MakeCard(UidOfCard(data.vcard), data.href, data.etag, data.vcard);
    SyncAction add = Action(SyncAction::Kind::kAddHere, kNone, remote, std::move(card),
                            "deleted here, changed on the server: kept with the server's edit");
    add.removed = removed->second;
    return add;
  }
  const auto local = byHref_.find(canonical);
  if (local == byHref_.end()) {
    return PlanNewCard(remote, MakeCard(UidOfCard(data.vcard), data.href, data.etag, data.vcard));
  }
  const std::size_t i = local->second;
  if (handled_[i]) return SyncAction{};
  handled_[i] = true;
  const Person& mine = in_.contacts[i];
  const SyncedCardPtr& old = mine.card();
  SyncedCardPtr card = MakeCard(old->uid, data.href, data.etag, data.vcard);
  // A card we sent without hearing back is what the server has now.
  const Person base = old->etag.empty() ? remote : FieldsOfCard(old->vcard);
  return Reconcile(i, base, mine, remote, std::move(card), mine == base ? "changed on the server" : "changed on both sides");
}

SyncAction SyncPlanner::PlanNewCard(const Person& remote, SyncedCardPtr card) {
  // A card under one of our contacts' ids is that contact's: sent by a
  // sync whose end was never saved.
  const auto byId = unsyncedById_.find(ContactIdOfText(card->uid));
  if (byId != unsyncedById_.end() && !handled_[byId->second]) {
    const std::size_t i = byId->second;
    handled_[i] = true;
    return Reconcile(i, remote, in_.contacts[i], remote, std::move(card), "already on the server: sent before");
  }
  if (firstSync_) {
    std::string reason;
    const std::size_t match = FirstSyncMatch(remote, reason);
    if (match != kNone) {
      handled_[match] = true;
      // Nothing in common yet: every field either side has is kept.
      return Reconcile(match, Person(), in_.contacts[match], remote, std::move(card), "the same contact on both sides");
    }
    if (!reason.empty()) {
      SyncAction add = Action(SyncAction::Kind::kAddHere, kNone, remote, std::move(card), reason);
      add.report = true;
      return add;
    }
  }
  return Action(SyncAction::Kind::kAddHere, kNone, remote, std::move(card), "new on the server");
}

std::size_t SyncPlanner::FirstSyncMatch(const Person& remote, std::string& reason) {
  const MatchKey key = MatchKeyOf(remote, *in_.home);
  const auto named = unsyncedByName_.find(key.name);
  if (key.name.empty() || named == unsyncedByName_.end()) return kNone;
  std::vector<std::size_t> candidates;
  std::vector<std::size_t> sharing;
  for (const std::size_t i : named->second) {
    if (handled_[i]) continue;
    candidates.push_back(i);
    if (MatchKeyOf(in_.contacts[i], *in_.home).SharesNumberWith(key)) sharing.push_back(i);
  }
  if (sharing.size() == 1) return sharing[0];
  if (sharing.empty() && candidates.size() == 1 &&
      (!key.HasNumbers() || !MatchKeyOf(in_.contacts[candidates[0]], *in_.home).HasNumbers())) {
    return candidates[0];
  }
  if (!candidates.empty()) {
    const std::string_view shown = in_.contacts[candidates[0]][Person::DisplayName];
    reason = KeptBothReport(shown.empty() ? key.name : std::string(shown));
  }
  return kNone;
}

std::vector<SyncAction> SyncPlanner::PlanTheRest() {
  Holds();
  std::vector<SyncAction> actions;
  // The server's deletions.
  std::unordered_set<std::string> seen;
  for (const std::string& href : gone_) {
    if (!seen.insert(href).second) continue;
    const auto removed = removed_.find(href);
    if (removed != removed_.end() && !removedHandled_[removed->second]) {
      removedHandled_[removed->second] = true;
      SyncAction forget = Action(SyncAction::Kind::kForgetRemoved, kNone, Person(), nullptr, "deleted on both sides");
      forget.removed = removed->second;
      actions.push_back(std::move(forget));
    }
    const auto local = byHref_.find(href);
    if (local == byHref_.end() || handled_[local->second]) continue;
    const std::size_t i = local->second;
    const Person& mine = in_.contacts[i];
    if (mine.card()->etag.empty()) continue;  // never reached the server: sent below
    if (holds_.holdServer) continue;          // held: the contact stays as it is
    handled_[i] = true;
    if (refuseServer_) {
      actions.push_back(Action(SyncAction::Kind::kKeepHere, i, mine, nullptr,
                               "deleted on the server, kept by the user: sent anew"));
      actions.push_back(NewUpload(i, "deleted on the server, kept by the user: sent anew"));
    } else if (Unchanged(i)) {
      actions.push_back(Action(SyncAction::Kind::kDeleteHere, i, Person(), nullptr, "deleted on the server"));
    } else {
      // Removed there, edited here: kept with the edit, sent anew with the
      // properties the card had.
      SyncedCardPtr unsent = MakeCard(mine.card()->uid, mine.card()->href, std::string(), mine.card()->vcard);
      actions.push_back(Action(SyncAction::Kind::kKeepHere, i, mine, nullptr, "deleted on the server, edited here"));
      actions.push_back(Action(SyncAction::Kind::kUpload, i, mine, std::move(unsent),
                               "deleted on the server, edited here: sent anew"));
    }
  }
  // The deletions made here.
  for (std::size_t r = 0; r < in_.state.removed.size(); ++r) {
    if (removedHandled_[r]) continue;
    const SyncedCard& card = in_.state.removed[r];
    SyncAction action;
    action.removed = r;
    if (card.etag.empty()) {
      action.kind = SyncAction::Kind::kForgetRemoved;
      action.reason = "deleted here before it reached the server";
    } else if (keptOnServer_) {
      action.kind = SyncAction::Kind::kForgetRemoved;
      action.reason = "deleted here, kept on the server by the user";
    } else if (holds_.holdLocal) {
      continue;
    } else {
      action.kind = SyncAction::Kind::kDeleteThere;
      action.reason = "deleted here";
    }
    removedHandled_[r] = true;
    actions.push_back(std::move(action));
  }
  // Contacts changed here, contacts the server does not have yet.
  for (std::size_t i = 0; i < in_.contacts.size(); ++i) {
    if (handled_[i]) continue;
    const Person& mine = in_.contacts[i];
    const SyncedCardPtr& card = mine.card();
    if (card != nullptr && !card->etag.empty() && Unchanged(i)) continue;
    if (RefusedAsItIs(i)) continue;  // refused as it is: sent again once it changes
    handled_[i] = true;
    if (card == nullptr) {
      actions.push_back(NewUpload(i, "new here"));
    } else if (card->etag.empty()) {
      // Sent before without an answer: sent again under the same href.
      actions.push_back(Action(SyncAction::Kind::kUpload, i, mine, card, "sent before without an answer"));
    } else {
      actions.push_back(Action(SyncAction::Kind::kUpload, i, mine, card, "changed here"));
    }
  }
  return actions;
}

SyncAction SyncPlanner::NewUpload(std::size_t contact, std::string reason) const {
  const Person& mine = in_.contacts[contact];
  SyncAction upload = Action(SyncAction::Kind::kUpload, contact, mine, nullptr, std::move(reason));
  // The card's UID is the contact's id, so that a card whose answer never
  // came is found again as this contact's.
  if (!mine.id().empty()) upload.uid = mine.id().Text();
  return upload;
}

SyncAction SyncPlanner::PlanAfterConflict(const SyncAction& upload, const CardData& theirs) {
  const Person remote = FieldsOfCard(theirs.vcard);
  // A new card that exists already was made by an earlier try of ours.
  const bool existing = upload.card != nullptr && !upload.card->etag.empty();
  const Person base = existing ? FieldsOfCard(upload.card->vcard) : remote;
  const std::string theirUid = UidOfCard(theirs.vcard);
  const std::string uid = !theirUid.empty() ? theirUid : upload.card != nullptr ? upload.card->uid : upload.uid;
  SyncedCardPtr card = MakeCard(uid, theirs.href, theirs.etag, theirs.vcard);
  return Reconcile(upload.contact, base, upload.fields, remote, std::move(card), "changed on the server meanwhile");
}

SyncAction SyncPlanner::PlanAfterChangedRemoval(std::size_t removed, const CardData& theirs) {
  SyncAction add = Action(SyncAction::Kind::kAddHere, kNone, FieldsOfCard(theirs.vcard),
                          MakeCard(UidOfCard(theirs.vcard), theirs.href, theirs.etag, theirs.vcard),
                          "deleted here, changed on the server since: kept with that edit");
  add.removed = removed;
  return add;
}

}  // namespace zentalo::addressbook::sync
