#pragma once

#include <optional>
#include <string>
#include <string_view>

// Addresses for the CardDAV sync (Zentalo's own): splitting, resolving the
// hrefs servers send, and the rule for where the sync may go at all:
// https anywhere, plain http only on this machine's loopback address.
namespace zentalo::addressbook::sync {

struct UrlParts {
  std::string scheme;  // "http" or "https", lower case
  std::string host;    // lower case, an IPv6 address without its brackets
  int port = 0;        // the scheme's port when the address names none
  std::string path;    // path and query as written, "/" when empty
};

// Only absolute http and https addresses with a host; user information in
// the address ("user:pw@host") is refused, so that no password ever
// travels in one.
std::optional<UrlParts> ParseUrl(std::string_view url);

// "https://host", "http://127.0.0.1:5232", "http://[::1]:8080".
std::string OriginOf(const UrlParts& url);

// `reference` (an href: absolute, "//host/..", "/path" or relative) taken
// against `base`, without the fragment; empty when `base` is no address.
std::string ResolveUrl(std::string_view base, std::string_view reference);

// 127.0.0.0/8, ::1 and "localhost".
bool IsLoopbackHost(std::string_view host);

// Whether the sync may send to `url` at all.
bool IsAllowedUrl(std::string_view url);

// Whether a redirect from `from` to `to` may be followed: to https, or from
// a loopback address to a loopback address.
bool IsAllowedRedirect(std::string_view from, std::string_view to);

// The host's registrable domain, the part of its name its owner bought
// ("icloud.com" of "p42-contacts.icloud.com"), by a small rule in place of
// the Public Suffix List: the last two labels, or the last three when the
// top-level label has two letters (a country) and the second-level label
// is one of co, com, net, org, gov, ac, edu ("example.co.uk",
// "example.com.au"). Empty when there is none: an IP address, a single
// label ("localhost"), a name that is itself such a suffix ("co.uk"), an
// empty label. Case and one trailing dot do not count. The rule is
// deliberately small and errs in one known way: on a shared-hosting suffix
// it does not list ("github.io", "herokuapp.com") two customers count as
// one domain; it is used only where that host must also ask for the
// password itself (password_scope.h).
std::string RegistrableDomain(std::string_view host);

// Whether the server text the user typed names a user (and maybe a
// password) before its host: "ann:pw@host", "https://ann@host/dav",
// "ann@host/dav". An e-mail address ("ann@example.com": no scheme, no
// path, no ':' before the '@') is no user information: it names the
// domain whose service Find looks for. An '@' in the path is none either.
bool HasUserInfo(std::string_view typed);

// `typed` without that user information ("ann:pw@host" -> "host",
// "https://ann:pw@host/dav" -> "https://host/dav"); unchanged when it has
// none.
std::string WithoutUserInfo(std::string_view typed);

// The href's path with %XX decoded and without a trailing '/', for telling
// whether two hrefs (or an href and an address) name the same resource.
std::string ComparablePath(std::string_view hrefOrUrl);

}  // namespace zentalo::addressbook::sync
