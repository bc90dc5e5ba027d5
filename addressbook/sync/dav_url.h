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

// The href's path with %XX decoded and without a trailing '/', for telling
// whether two hrefs (or an href and an address) name the same resource.
std::string ComparablePath(std::string_view hrefOrUrl);

}  // namespace zentalo::addressbook::sync
