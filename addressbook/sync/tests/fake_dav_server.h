#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "addressbook/sync/dav_server.h"

namespace zentalo::addressbook::sync {

// A CardDAV address book in memory that behaves as the servers do: ETags
// that change with every write, sync tokens, If-Match and If-None-Match,
// and failures on demand. Every request is recorded. The switches below
// make it one of the servers that differ (all off: the well-behaved one).
class FakeDavServer : public DavServer {
 public:
  struct Stored {
    std::string vcard;
    std::string etag;
  };
  std::map<std::string, Stored> cards;  // by href

  // What the server offers. Without sync-collection its book has no
  // token and the report is refused (403 supported-report: kUnsupported).
  bool syncCollection = true;
  bool ctag = true;
  bool vcard4 = false;
  // Tokens it no longer accepts (as after a server's clean-up): refused
  // with 403 valid-sync-token (kTokenRejected).
  bool rejectTokens = false;
  // A token it does not know or no longer accepts is answered as a first
  // listing instead: the whole book as changed, nothing removed.
  bool staleTokenListsAll = false;
  // A multiget naming a card it no longer has fails whole (404: kNotFound)
  // instead of answering 404 for that card alone.
  bool multigetFailsWhole = false;
  // Whether a PUT's answer carries the new ETag.
  bool etagOnPut = true;
  // Every card is stored as the server writes it: REV set, lines refolded
  // at 75 octets, each folded line ended by an empty continuation line.
  bool rewritesCards = false;
  // A PUT of a card without UID is refused (a 400 or 403
  // valid-address-data, which the HTTP layer makes kServerError).
  bool requiresUid = false;
  // Hrefs are kept and listed with the %XX of characters a path may hold
  // as they are decoded: a card PUT at ".../ann%40x.vcf" is listed back
  // as ".../ann@x.vcf", and either spelling finds it.
  bool decodesHrefs = false;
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
  void Put(const std::string& href, const std::string& vcard) { Write(Named(href), vcard); }
  void Delete(const std::string& href) {
    cards.erase(Named(href));
    history_.emplace_back(++version_, Named(href));
  }
  // The card at `href` (either spelling when the server decodes hrefs);
  // null when there is none.
  const Stored* Find(const std::string& href) const {
    const auto card = cards.find(Named(href));
    return card == cards.end() ? nullptr : &card->second;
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
      if (rejectTokens || token.compare(0, 4, "tok-") != 0) {
        if (!staleTokenListsAll) return DavStatus::kTokenRejected;
        for (const auto& card : cards) changes.changed.push_back(CardRef{card.first, card.second.etag});
        changes.token = Token(version_);
        return DavStatus::kOk;
      }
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
    for (const std::string& asked : hrefs) {
      const std::string href = Named(asked);
      const auto card = cards.find(href);
      if (card == cards.end()) {
        if (multigetFailsWhole) {
          result = MultigetResult{};
          return DavStatus::kNotFound;
        }
        result.missing.push_back(href);
      } else if (card->second.vcard.size() > kMaxCardBytes) {
        result.tooLarge.push_back(href);
      } else {
        result.cards.push_back(CardData{href, card->second.etag, card->second.vcard});
      }
    }
    return DavStatus::kOk;
  }

  DavStatus Create(const std::string& asked, const std::string& vcard, std::string& etag) override {
    bool applied = false;
    DavStatus status = Begin("PUT " + asked + " If-None-Match", &applied);
    const std::string href = Named(asked);
    if (status != DavStatus::kOk) {
      if (applied && cards.find(href) == cards.end()) Write(href, vcard);
      return status;
    }
    if (cards.find(href) != cards.end()) return DavStatus::kPreconditionFailed;
    if (cards.size() >= quota) return DavStatus::kInsufficientStorage;
    if (requiresUid && !HasUid(vcard)) return DavStatus::kServerError;
    const std::string written = Write(href, vcard);
    etag = etagOnPut ? written : std::string();
    return DavStatus::kOk;
  }

  DavStatus Update(const std::string& href, const std::string& etag, const std::string& vcard,
                   std::string& newEtag) override {
    bool applied = false;
    DavStatus status = Begin("PUT " + href + " If-Match " + etag, &applied);
    if (status != DavStatus::kOk) return status;
    const auto card = cards.find(Named(href));
    if (card == cards.end() || card->second.etag != etag) return DavStatus::kPreconditionFailed;
    if (requiresUid && !HasUid(vcard)) return DavStatus::kServerError;
    const std::string written = Write(Named(href), vcard);
    newEtag = etagOnPut ? written : std::string();
    return DavStatus::kOk;
  }

  DavStatus Remove(const std::string& href, const std::string& etag) override {
    DavStatus status = Begin("DELETE " + href + " If-Match " + etag);
    if (status != DavStatus::kOk) return status;
    const auto card = cards.find(Named(href));
    if (card == cards.end()) return DavStatus::kNotFound;
    if (card->second.etag != etag) return DavStatus::kPreconditionFailed;
    Delete(href);
    return DavStatus::kOk;
  }

  // The card as a server that rewrites what it stores keeps it (see
  // rewritesCards); `version` dates its REV.
  static std::string Rewritten(const std::string& vcard, std::size_t version) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < vcard.size()) {
      std::size_t end = vcard.find('\n', from);
      if (end == std::string::npos) end = vcard.size();
      std::string line = vcard.substr(from, end - from);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      from = end + 1;
      if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !lines.empty()) {
        lines.back() += line.substr(1);
      } else if (!line.empty()) {
        lines.push_back(std::move(line));
      }
    }
    const auto named = [](const std::string& line, const char* name) {
      const std::size_t n = std::char_traits<char>::length(name);
      if (line.size() <= n || (line[n] != ':' && line[n] != ';')) return false;
      for (std::size_t i = 0; i < n; ++i) {
        if ((line[i] & ~0x20) != name[i]) return false;
      }
      return true;
    };
    lines.erase(std::remove_if(lines.begin(), lines.end(), [&](const std::string& line) { return named(line, "REV"); }),
                lines.end());
    char rev[32];
    std::snprintf(rev, sizeof rev, "REV:20240101T%02u%02u%02uZ", static_cast<unsigned>(version / 3600 % 24),
                  static_cast<unsigned>(version / 60 % 60), static_cast<unsigned>(version % 60));
    const auto last = std::find_if(lines.rbegin(), lines.rend(), [&](const std::string& line) { return named(line, "END"); });
    lines.insert(last == lines.rend() ? lines.end() : std::prev(last.base()), rev);
    std::string out;
    for (const std::string& line : lines) {
      // 75 octets a line, the blank that begins a continuation counted, never
      // inside a character.
      std::size_t at = 0;
      bool folded = false;
      while (line.size() - at > (folded ? 74u : 75u)) {
        std::size_t cut = at + (folded ? 74u : 75u);
        while (cut > at + 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        out += (folded ? " " : "") + line.substr(at, cut - at) + "\r\n";
        at = cut;
        folded = true;
      }
      out += (folded ? " " : "") + line.substr(at) + "\r\n";
      if (folded) out += " \r\n";
    }
    return out;
  }

 private:
  static std::string Token(std::size_t version) { return "tok-" + std::to_string(version); }

  DavStatus Begin(const std::string& request, bool* applied = nullptr) {
    requests.push_back(request);
    bool dummy = false;
    if (!failure) return DavStatus::kOk;
    return failure(request, applied != nullptr ? *applied : dummy);
  }

  // The href the card is kept under.
  std::string Named(const std::string& href) const {
    if (!decodesHrefs) return href;
    static const std::string kPathCharacters = ":@!$&'()*+,;=";
    const auto hex = [&href](std::size_t at) {
      const char c = href[at];
      return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    std::string named;
    for (std::size_t i = 0; i < href.size(); ++i) {
      if (href[i] == '%' && i + 2 < href.size() && hex(i + 1) >= 0 && hex(i + 2) >= 0) {
        const char decoded = static_cast<char>(hex(i + 1) * 16 + hex(i + 2));
        if (kPathCharacters.find(decoded) != std::string::npos) {
          named += decoded;
          i += 2;
          continue;
        }
      }
      named += href[i];
    }
    return named;
  }

  static bool HasUid(const std::string& vcard) {
    for (std::size_t at = vcard.find("UID"); at != std::string::npos; at = vcard.find("UID", at + 1)) {
      const bool startsLine = at == 0 || vcard[at - 1] == '\n' || vcard[at - 1] == '.';
      if (startsLine && at + 3 < vcard.size() && (vcard[at + 3] == ':' || vcard[at + 3] == ';')) return true;
    }
    return false;
  }

  std::string Write(const std::string& href, const std::string& vcard) {
    ++version_;
    const std::string etag = "\"e" + std::to_string(version_) + "\"";
    std::string stored = rewrite ? rewrite(vcard) : vcard;
    if (rewritesCards) stored = Rewritten(stored, version_);
    cards[href] = Stored{std::move(stored), etag};
    history_.emplace_back(version_, href);
    return etag;
  }

  std::size_t version_ = 0;
  std::vector<std::pair<std::size_t, std::string>> history_;  // (version, href)
};

}  // namespace zentalo::addressbook::sync
