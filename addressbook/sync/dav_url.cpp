#include "addressbook/sync/dav_url.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace zentalo::addressbook::sync {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "a/b/../c/./d" -> "a/c/d", as RFC 3986 removes dot segments.
std::string RemoveDotSegments(std::string_view path) {
  std::vector<std::string_view> kept;
  const bool absolute = !path.empty() && path.front() == '/';
  std::size_t start = absolute ? 1 : 0;
  bool endsInDirectory = false;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view segment = path.substr(start, end - start);
    endsInDirectory = false;
    if (segment == "..") {
      if (!kept.empty()) kept.pop_back();
      endsInDirectory = true;
    } else if (segment == ".") {
      endsInDirectory = true;
    } else {
      kept.push_back(segment);
    }
    start = end + 1;
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out += '/';
    out += kept[i];
  }
  if (endsInDirectory && !out.empty() && out.back() != '/') out += '/';
  return out;
}

// Where the user information of a typed server text lies: from `begin` up
// to its '@' at `at`. Both npos when it has none.
struct UserInfoSpan {
  std::size_t begin = std::string_view::npos;
  std::size_t at = std::string_view::npos;
};

UserInfoSpan FindUserInfo(std::string_view text) {
  std::size_t scheme = text.find("://");
  // A scheme comes before anything else of the address.
  if (scheme != std::string_view::npos && text.find_first_of("/?#@") < scheme) scheme = std::string_view::npos;
  const std::size_t start = scheme == std::string_view::npos ? 0 : scheme + 3;
  const std::size_t end = std::min(text.find_first_of("/?#", start), text.size());
  const std::size_t at = text.substr(start, end - start).rfind('@');
  if (at == std::string_view::npos) return {};
  // An e-mail address: no scheme, no path, no password.
  const bool email = scheme == std::string_view::npos && end == text.size() &&
                     text.substr(start, at).find(':') == std::string_view::npos;
  if (email) return {};
  return {start, start + at};
}

bool AllOf(std::string_view text, bool (*test)(char)) {
  for (char c : text) {
    if (!test(c)) return false;
  }
  return !text.empty();
}

}  // namespace

std::optional<UrlParts> ParseUrl(std::string_view url) {
  const std::size_t colon = url.find("://");
  if (colon == std::string_view::npos) return std::nullopt;
  UrlParts parts;
  parts.scheme = Lower(url.substr(0, colon));
  if (parts.scheme == "https") {
    parts.port = 443;
  } else if (parts.scheme == "http") {
    parts.port = 80;
  } else {
    return std::nullopt;
  }
  std::string_view rest = url.substr(colon + 3);
  std::size_t authorityEnd = rest.find_first_of("/?#");
  if (authorityEnd == std::string_view::npos) authorityEnd = rest.size();
  std::string_view authority = rest.substr(0, authorityEnd);
  if (authority.find('@') != std::string_view::npos) return std::nullopt;
  std::string_view portText;
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    parts.host = Lower(authority.substr(1, close - 1));
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      portText = after.substr(1);
    }
  } else {
    const std::size_t portColon = authority.find(':');
    parts.host = Lower(authority.substr(0, portColon));
    if (portColon != std::string_view::npos) portText = authority.substr(portColon + 1);
  }
  if (parts.host.empty()) return std::nullopt;
  if (!portText.empty()) {
    if (portText.size() > 5) return std::nullopt;
    int port = 0;
    for (char c : portText) {
      if (c < '0' || c > '9') return std::nullopt;
      port = port * 10 + (c - '0');
    }
    if (port == 0 || port > 65535) return std::nullopt;
    parts.port = port;
  }
  std::string_view path = rest.substr(authorityEnd);
  const std::size_t fragment = path.find('#');
  if (fragment != std::string_view::npos) path = path.substr(0, fragment);
  parts.path = path.empty() || path.front() != '/' ? "/" + std::string(path) : std::string(path);
  return parts;
}

std::string OriginOf(const UrlParts& url) {
  std::string origin = url.scheme + "://";
  origin += url.host.find(':') != std::string::npos ? "[" + url.host + "]" : url.host;
  const int defaultPort = url.scheme == "https" ? 443 : 80;
  if (url.port != defaultPort) origin += ":" + std::to_string(url.port);
  return origin;
}

std::string ResolveUrl(std::string_view base, std::string_view reference) {
  const std::size_t fragment = reference.find('#');
  if (fragment != std::string_view::npos) reference = reference.substr(0, fragment);
  const std::size_t schemeEnd = reference.find("://");
  const std::size_t firstSlash = reference.find('/');
  if (schemeEnd != std::string_view::npos && schemeEnd < firstSlash) return std::string(reference);
  const std::optional<UrlParts> parts = ParseUrl(base);
  if (!parts) return {};
  if (reference.substr(0, 2) == "//") return parts->scheme + ":" + std::string(reference);
  const std::string origin = OriginOf(*parts);
  if (reference.empty()) return origin + parts->path;
  if (reference.front() == '/') return origin + RemoveDotSegments(reference);
  std::string basePath = parts->path.substr(0, parts->path.find('?'));
  if (reference.front() == '?') return origin + basePath + std::string(reference);
  basePath.erase(basePath.rfind('/') + 1);
  return origin + RemoveDotSegments(basePath + std::string(reference));
}

bool IsLoopbackHost(std::string_view host) {
  const std::string lower = Lower(host);
  if (lower == "localhost" || lower == "::1" || lower == "[::1]") return true;
  // 127.x.y.z written out as four decimal numbers.
  if (lower.rfind("127.", 0) != 0) return false;
  int dots = 0;
  int digits = 0;
  for (char c : lower) {
    if (c == '.') {
      if (digits == 0) return false;
      ++dots;
      digits = 0;
    } else if (c >= '0' && c <= '9' && digits < 3) {
      ++digits;
    } else {
      return false;
    }
  }
  return dots == 3 && digits > 0;
}

bool IsAllowedUrl(std::string_view url) {
  const std::optional<UrlParts> parts = ParseUrl(url);
  if (!parts) return false;
  return parts->scheme == "https" || IsLoopbackHost(parts->host);
}

bool IsAllowedRedirect(std::string_view from, std::string_view to) {
  const std::optional<UrlParts> source = ParseUrl(from);
  const std::optional<UrlParts> target = ParseUrl(to);
  if (!source || !target) return false;
  if (target->scheme == "https") return true;
  return IsLoopbackHost(source->host) && IsLoopbackHost(target->host);
}

std::string RegistrableDomain(std::string_view host) {
  std::string name = Lower(host);
  if (!name.empty() && name.back() == '.') name.pop_back();
  // An IPv6 address (with or without its brackets) has no domain.
  if (name.empty() || name.find_first_of(":[]") != std::string::npos) return {};
  std::vector<std::string_view> labels;
  std::string_view rest = name;
  for (;;) {
    const std::size_t dot = rest.find('.');
    labels.push_back(rest.substr(0, dot));
    if (labels.back().empty()) return {};
    if (dot == std::string_view::npos) break;
    rest = rest.substr(dot + 1);
  }
  const std::string_view top = labels.back();
  // No top-level label is a number: this is an IPv4 address.
  if (labels.size() < 2 || AllOf(top, [](char c) { return c >= '0' && c <= '9'; })) return {};
  static constexpr std::string_view kCommonSecondLevels[] = {"co", "com", "net", "org", "gov", "ac", "edu"};
  std::size_t kept = 2;
  if (top.size() == 2 && AllOf(top, [](char c) { return c >= 'a' && c <= 'z'; })) {
    const std::string_view second = labels[labels.size() - 2];
    for (std::string_view common : kCommonSecondLevels) {
      if (second == common) kept = 3;
    }
  }
  if (labels.size() < kept) return {};
  std::string domain;
  for (std::size_t i = labels.size() - kept; i < labels.size(); ++i) {
    if (!domain.empty()) domain += '.';
    domain += labels[i];
  }
  return domain;
}

bool HasUserInfo(std::string_view typed) { return FindUserInfo(typed).at != std::string_view::npos; }

std::string WithoutUserInfo(std::string_view typed) {
  const UserInfoSpan span = FindUserInfo(typed);
  if (span.at == std::string_view::npos) return std::string(typed);
  return std::string(typed.substr(0, span.begin)) + std::string(typed.substr(span.at + 1));
}

std::string ComparablePath(std::string_view hrefOrUrl) {
  std::string_view path = hrefOrUrl;
  const std::size_t schemeEnd = path.find("://");
  if (schemeEnd != std::string_view::npos) {
    const std::size_t slash = path.find('/', schemeEnd + 3);
    path = slash == std::string_view::npos ? std::string_view("/") : path.substr(slash);
  }
  path = path.substr(0, path.find_first_of("?#"));
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size() && hex(path[i + 1]) >= 0 && hex(path[i + 2]) >= 0) {
      out += static_cast<char>(hex(path[i + 1]) * 16 + hex(path[i + 2]));
      i += 2;
    } else {
      out += path[i];
    }
  }
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

}  // namespace zentalo::addressbook::sync
