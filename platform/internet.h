#pragma once

#include <windows.h>
#include <wininet.h>

#include <optional>
#include <string>

// The WinINet calls that take text, with 8-bit text through the wide
// calls. The bytes of a response are not text: InternetReadFile reads them
// as they come.
namespace zentalo::platform {

struct UrlParts {
  INTERNET_SCHEME scheme = INTERNET_SCHEME_UNKNOWN;
  std::string host;
  INTERNET_PORT port = 0;
  std::string pathAndQuery;  // as written; empty when the address has none
};

// The address split as InternetCrackUrl splits it, without decoding.
std::optional<UrlParts> CrackUrl(const std::string& url);

// Each returns null on failure; the caller owns what it returns.
// A session through the system's preconfigured access (its proxy settings).
HINTERNET OpenInternetSession(const std::string& agent);
HINTERNET ConnectHttp(HINTERNET session, const std::string& host, INTERNET_PORT port);
HINTERNET OpenHttpRequest(HINTERNET connection, const std::string& verb, const std::string& object, DWORD flags);

}  // namespace zentalo::platform
