#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "addressbook/sync/dav_server.h"

namespace zentalo::addressbook::sync {

// A CardDAV address book in memory that behaves as the servers do: ETags
// that change with every write, sync tokens, If-Match and If-None-Match,
// and failures on demand. Every request is recorded.
class FakeDavServer : public DavServer {
 public:
  struct Stored {
    std::string vcard;
    std::string etag;
  };
  std::map<std::string, Stored> cards;  // by href

  // What the server offers.
  bool syncCollection = true;
  bool ctag = true;
  bool vcard4 = false;
  // Tokens it no longer accepts (as after a server's clean-up).
  bool rejectTokens = false;
  // At most this many changes per sync-collection answer (the rest: more).
  std::size_t changesPerAnswer = static_cast<std::size_t>(-1);
  // Cards it takes before its account is full (507).
  std::size_t quota = static_cast<std::size_t>(-1);
  // What it makes of a card it is sent, as Radicale rewrites cards.
  std::function<std::string(const std::string&)> rewrite;
  // Called before each request ("PUT /ab/x.vcf"): a status other than kOk
  // fails the request; `applied` says whether a write still happens, as
  // when the connection drops after the server did the work.
  std::function<DavStatus(const std::string& request, bool& applied)> failure;

  std::vector<std::string> requests;

  // Changes made as if by another client (the phone).
  void Put(const std::string& href, const std::string& vcard) { Write(href, vcard); }
  void Delete(const std::string& href) {
    cards.erase(href);
    history_.emplace_back(++version_, href);
  }
  std::size_t Count(const std::string& prefix) const {
    std::size_t n = 0;
    for (const std::string& request : requests) n += request.compare(0, prefix.size(), prefix) == 0;
    return n;
  }

  DavStatus Describe(AddressBookState& state) override {
    DavStatus status = Begin("PROPFIND");
    if (status != DavStatus::kOk) return status;
    state.ctag = ctag ? "\"c" + std::to_string(version_) + "\"" : std::string();
    state.syncToken = syncCollection ? Token(version_) : std::string();
    state.vcard4 = vcard4;
    return DavStatus::kOk;
  }

  DavStatus ChangesSinceToken(const std::string& token, ChangesSince& changes) override {
    DavStatus status = Begin("REPORT sync-collection " + token);
    if (status != DavStatus::kOk) return status;
    if (!syncCollection) return DavStatus::kUnsupported;
    std::size_t from = 0;
    if (!token.empty()) {
      if (rejectTokens || token.compare(0, 4, "tok-") != 0) return DavStatus::kTokenRejected;
      from = std::stoul(token.substr(4));
    }
    // The hrefs changed after `from`, oldest first, each once.
    std::vector<std::string> hrefs;
    std::map<std::string, std::size_t> last;
    for (const auto& entry : history_) {
      if (entry.first > from) last[entry.second] = entry.first;
    }
    std::vector<std::pair<std::size_t, std::string>> ordered;
    for (const auto& entry : last) ordered.emplace_back(entry.second, entry.first);
    std::sort(ordered.begin(), ordered.end());
    std::size_t upTo = version_;
    if (ordered.size() > changesPerAnswer) {
      ordered.resize(changesPerAnswer);
      upTo = ordered.back().first;
      changes.more = true;
    }
    for (const auto& entry : ordered) {
      const auto card = cards.find(entry.second);
      if (card != cards.end()) {
        changes.changed.push_back(CardRef{entry.second, card->second.etag});
      } else if (from != 0) {
        changes.removed.push_back(entry.second);
      }
    }
    changes.token = Token(upTo);
    return DavStatus::kOk;
  }

  DavStatus ListCards(std::vector<CardRef>& list) override {
    DavStatus status = Begin("PROPFIND depth 1");
    if (status != DavStatus::kOk) return status;
    for (const auto& card : cards) list.push_back(CardRef{card.first, card.second.etag});
    return DavStatus::kOk;
  }

  DavStatus Multiget(const std::vector<std::string>& hrefs, MultigetResult& result) override {
    DavStatus status = Begin("REPORT addressbook-multiget " + std::to_string(hrefs.size()));
    if (status != DavStatus::kOk) return status;
    for (const std::string& href : hrefs) {
      const auto card = cards.find(href);
      if (card == cards.end()) {
        result.missing.push_back(href);
      } else if (card->second.vcard.size() > kMaxCardBytes) {
        result.tooLarge.push_back(href);
      } else {
        result.cards.push_back(CardData{href, card->second.etag, card->second.vcard});
      }
    }
    return DavStatus::kOk;
  }

  DavStatus Create(const std::string& href, const std::string& vcard, std::string& etag) override {
    bool applied = false;
    DavStatus status = Begin("PUT " + href + " If-None-Match", &applied);
    if (status != DavStatus::kOk) {
      if (applied && cards.find(href) == cards.end()) Write(href, vcard);
      return status;
    }
    if (cards.find(href) != cards.end()) return DavStatus::kPreconditionFailed;
    if (cards.size() >= quota) return DavStatus::kInsufficientStorage;
    etag = Write(href, vcard);
    return DavStatus::kOk;
  }

  DavStatus Update(const std::string& href, const std::string& etag, const std::string& vcard,
                   std::string& newEtag) override {
    bool applied = false;
    DavStatus status = Begin("PUT " + href + " If-Match " + etag, &applied);
    if (status != DavStatus::kOk) return status;
    const auto card = cards.find(href);
    if (card == cards.end() || card->second.etag != etag) return DavStatus::kPreconditionFailed;
    newEtag = Write(href, vcard);
    return DavStatus::kOk;
  }

  DavStatus Remove(const std::string& href, const std::string& etag) override {
    DavStatus status = Begin("DELETE " + href + " If-Match " + etag);
    if (status != DavStatus::kOk) return status;
    const auto card = cards.find(href);
    if (card == cards.end()) return DavStatus::kNotFound;
    if (card->second.etag != etag) return DavStatus::kPreconditionFailed;
    Delete(href);
    return DavStatus::kOk;
  }

 private:
  static std::string Token(std::size_t version) { return "tok-" + std::to_string(version); }

  DavStatus Begin(const std::string& request, bool* applied = nullptr) {
    requests.push_back(request);
    bool dummy = false;
    if (!failure) return DavStatus::kOk;
    return failure(request, applied != nullptr ? *applied : dummy);
  }

  std::string Write(const std::string& href, const std::string& vcard) {
    ++version_;
    const std::string etag = "\"e" + std::to_string(version_) + "\"";
    cards[href] = Stored{rewrite ? rewrite(vcard) : vcard, etag};
    history_.emplace_back(version_, href);
    return etag;
  }

  std::size_t version_ = 0;
  std::vector<std::pair<std::size_t, std::string>> history_;  // (version, href)
};

}  // namespace zentalo::addressbook::sync
