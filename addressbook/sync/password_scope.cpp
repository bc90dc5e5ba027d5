/*
 * Decides for each URL whether a request may carry the password. A scope starts with the origin of
 * the URL it was made for; SentOn may add others, and TakeChallenge records in the ChallengeMemory
 * which of them answered with a Basic challenge. Authorizes needs both, the origin in hosts_ and
 * the recorded challenge, so it stays false for a new host until TakeChallenge has seen its 401 or
 * another scope sharing the memory has.
 */
#include "addressbook/sync/password_scope.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "addressbook/sync/dav_names.h"
#include "addressbook/sync/dav_url.h"

namespace zentalo::addressbook::sync {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// RFC 9110's tchar.
bool IsTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// From the opening quote at `i`, past the closing one.
std::size_t SkipQuoted(std::string_view text, std::size_t i) {
  // A backslash takes the next character with it, so an escaped quote does not end the string.
  // Without a closing quote the result is text.size(), which ends the caller's loop.
  for (++i; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      return i + 1;
    }
  }
  return text.size();
}

// One WWW-Authenticate value: challenges ("scheme" then a token68 or
// name=value parameters) separated by commas. A token followed by '=' is
// a parameter's name; any other token where a challenge may begin is a
// scheme (a token68 without padding reads as one too, harmlessly).
bool ValueOffersBasic(std::string_view value) {
  std::size_t i = 0;
  while (i < value.size()) {
    const char c = value[i];
    if (IsSpace(c) || c == ',') {
      ++i;
      continue;
    }
    if (c == '"') {
      i = SkipQuoted(value, i);
      continue;
    }
    if (!IsTokenChar(c)) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < value.size() && IsTokenChar(value[i])) ++i;
    const std::string_view token = value.substr(start, i - start);
    std::size_t next = i;
    while (next < value.size() && IsSpace(value[next])) ++next;
    // In 'Digest realm="Basic", Basic' the token Digest is followed by 'r', so it is compared as a
    // scheme; realm is followed by '=', so its quoted value is skipped; the last Basic then
    // matches.
    if (next < value.size() && value[next] == '=') {
      // A parameter: its value, a token or a quoted string, is no scheme.
      i = next;
      while (i < value.size() && (value[i] == '=' || IsSpace(value[i]))) ++i;
      if (i < value.size() && value[i] == '"') {
        i = SkipQuoted(value, i);
      } else {
        while (i < value.size() && IsTokenChar(value[i])) ++i;
      }
      continue;
    }
    if (SameWord(token, "basic")) return true;
  }
  return false;
}

// Empty when the URL does not parse; MayHave takes that as no host.
std::string OriginOfUrl(std::string_view url) {
  const std::optional<UrlParts> parts = ParseUrl(url);
  return parts ? OriginOf(*parts) : std::string();
}

}  // namespace

bool OffersBasic(const HttpHeaders& headers) {
  for (const auto& [name, value] : headers) {
    if (SameWord(name, dav::kHeaderWwwAuthenticate) && ValueOffersBasic(value)) return true;
  }
  return false;
}

bool ChallengeMemory::Asked(const std::string& origin) const {
  const std::lock_guard<std::mutex> hold(mutex_);
  return origins_.count(origin) != 0;
}

void ChallengeMemory::Remember(const std::string& origin) {
  const std::lock_guard<std::mutex> hold(mutex_);
  origins_.insert(origin);
}

PasswordScope::PasswordScope(std::string_view namedUrl, bool followsDomain, ChallengeMemory* memory)
    : followsDomain_(followsDomain), memory_(memory) {
  // own_ lives on the heap, so memory_ still points to it after the scope is moved.
  if (memory_ == nullptr) {
    own_ = std::make_unique<ChallengeMemory>();
    memory_ = own_.get();
  }
  std::string named = OriginOfUrl(namedUrl);
  if (!named.empty()) hosts_.push_back(std::move(named));
}

PasswordScope PasswordScope::ForSync(std::string_view bookUrl, ChallengeMemory* memory) {
  return PasswordScope(bookUrl, false, memory);
}

PasswordScope PasswordScope::ForFind(std::string_view startUrl, ChallengeMemory* memory) {
  return PasswordScope(startUrl, true, memory);
}

PasswordScope PasswordScope::NoPassword() { return PasswordScope("", false, nullptr); }

bool PasswordScope::Withholds(std::string_view url) const { return !hosts_.empty() && !MayHave(url); }

// Compares whole origins: another port or scheme on the same host name does not match.
bool PasswordScope::MayHave(std::string_view url) const {
  const std::string origin = OriginOfUrl(url);
  return !origin.empty() && std::find(hosts_.begin(), hosts_.end(), origin) != hosts_.end();
}

bool PasswordScope::Authorizes(std::string_view url) const {
  return MayHave(url) && memory_->Asked(OriginOfUrl(url));
}

// Gives true again for a host already remembered, so a caller that resends on true must pass only
// answers to requests without the password, or a refused one would be sent over and over.
bool PasswordScope::TakeChallenge(std::string_view url, const HttpResponse& response) {
  if (response.status != 401 || !MayHave(url) || !OffersBasic(response.headers)) return false;
  memory_->Remember(OriginOfUrl(url));
  return true;
}

void PasswordScope::SentOn(std::string_view from, std::string_view to) {
  // An origin already listed is not added twice, and a host outside the scope cannot bring in
  // another.
  if (!followsDomain_ || !MayHave(from) || MayHave(to)) return;
  const std::optional<UrlParts> source = ParseUrl(from);
  const std::optional<UrlParts> target = ParseUrl(to);
  if (!source || !target || source->scheme != "https" || target->scheme != "https") return;
  const std::string domain = RegistrableDomain(source->host);
  // Without the empty check, two hosts with no registrable domain would count as sharing one.
  if (domain.empty() || RegistrableDomain(target->host) != domain) return;
  // The new origin counts as a permitted `from` in later calls, so a chain of redirects can be
  // followed step by step.
  hosts_.push_back(OriginOf(*target));
}

}  // namespace zentalo::addressbook::sync
