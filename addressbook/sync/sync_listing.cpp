#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "addressbook/sync/sync_run.h"
#include "addressbook/sync/sync_texts.h"

namespace zentalo::addressbook::sync {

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

}  // namespace zentalo::addressbook::sync
