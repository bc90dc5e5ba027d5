#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/sync/http_transport.h"

// Where the account's password may go, for Zentalo's own CardDAV sync.
//
// The password (the Basic Authorization the transport adds to a request
// marked `authorize`) goes to a host only when both hold:
// - the host may have it: it is the host the user named (scheme, host and
//   port: of the typed server during Find, of the chosen address book
//   during a sync), or, during Find only, a host Find was sent to from
//   such a host (a redirect, or the href of a principal or an address book
//   home) when both are https and share a registrable domain
//   (RegistrableDomain, dav_url.h), as iCloud's contacts.icloud.com sends
//   Find to p42-contacts.icloud.com;
// - the host has asked for it: it answered a 401 offering Basic. Never
//   before: the first request to a host goes without it.
// A host that asked once is remembered (ChallengeMemory) and gets the
// password at once from then on, so that a sync with nothing changed is
// still one request. Any other host, reached by a redirect or an href,
// gets every request without the password.
namespace zentalo::addressbook::sync {

// Whether the answer's WWW-Authenticate headers offer the Basic scheme
// (among others, in any case; a word inside a quoted parameter is no scheme).
bool OffersBasic(const HttpHeaders& headers);

// The hosts (origins: "https://host", "http://127.0.0.1:5232") that
// answered a 401 offering Basic. Shared by the syncs of one run, from any
// thread; it holds no secret.
class ChallengeMemory {
 public:
  bool Asked(const std::string& origin) const;
  void Remember(const std::string& origin);

 private:
  mutable std::mutex mutex_;
  std::set<std::string> origins_;
};

class PasswordScope {
 public:
  // A sync of the address book at `bookUrl`: its host alone may have the
  // password. `memory` (may be null: the scope keeps its own) must outlive
  // the scope.
  static PasswordScope ForSync(std::string_view bookUrl, ChallengeMemory* memory = nullptr);
  // Find from `startUrl` (DiscoveryStartUrl): that host, and the https hosts
  // of its registrable domain that Find is sent to from there.
  static PasswordScope ForFind(std::string_view startUrl, ChallengeMemory* memory = nullptr);
  // No host may have it: requests that need no account.
  static PasswordScope NoPassword();

  // Whether `url`'s host may be sent the password (once it asks).
  bool MayHave(std::string_view url) const;
  // Whether the scope names a host and keeps the password from `url`'s:
  // its 401 asks for a password that is not its to have.
  bool Withholds(std::string_view url) const;
  // Whether a request to `url` carries the password: the host may have
  // it and has asked for it.
  bool Authorizes(std::string_view url) const;
  // True when `response`, an answer from `url` to a request without the
  // password, is a 401 offering Basic from a host that may have it: the
  // host is remembered, and the request should go again with the password.
  bool TakeChallenge(std::string_view url, const HttpResponse& response);
  // Find went from `from` to `to` (a redirect, or an href `from` answered
  // with): `to` may have the password when `from` may, both are https and
  // they share a registrable domain. Nothing changes during a sync.
  void SentOn(std::string_view from, std::string_view to);

 private:
  PasswordScope(std::string_view namedUrl, bool followsDomain, ChallengeMemory* memory);

  std::vector<std::string> hosts_;  // origins that may have the password; the named one first
  bool followsDomain_;
  std::unique_ptr<ChallengeMemory> own_;
  ChallengeMemory* memory_;
};

}  // namespace zentalo::addressbook::sync
