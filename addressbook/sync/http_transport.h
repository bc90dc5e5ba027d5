#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One HTTP exchange for the CardDAV sync (Zentalo's own): what the DAV code
// asks of the network. The Windows build sends through WinHTTP
// (win/winhttp_transport.h); tests put a fake in its place.
namespace zentalo::addressbook::sync {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method;   // "PROPFIND", "REPORT", "PUT", ...
  std::string url;      // absolute: "https://host/path"
  HttpHeaders headers;  // besides the account's authorization, which the transport adds
  std::string body;
  // Whether the transport adds the account's authorization (Basic). Only
  // dav_exchange.h sets it, by the rule of password_scope.h.
  bool authorize = false;
};

struct HttpResponse {
  int status = 0;
  HttpHeaders headers;
  std::string body;
};

// Why no response came back. A response with any status, 3xx included, is
// kOk: the transport never follows a redirect itself.
enum class TransportOutcome {
  kOk,
  kUnreachable,  // no connection, no answer in time, dropped halfway
  kTlsRefused,   // the certificate is not trusted (never overridden)
  kInsecure,     // plain http to an address other than the loopback one: not sent
  kTooLarge,     // the body grew beyond the transport's limit: reading stopped
  kCancelled,    // the CancelFlag was set
};

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  // Sends `request` and fills `response`; on any outcome but kOk the
  // response is left empty.
  virtual TransportOutcome Send(const HttpRequest& request, HttpResponse& response) = 0;
};

// The first header called `name` (compared without regard to case); null
// when there is none.
inline const std::string* FindHeader(const HttpHeaders& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (key.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < key.size() && same; ++i) {
      auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
      same = lower(key[i]) == lower(name[i]);
    }
    if (same) return &value;
  }
  return nullptr;
}

}  // namespace zentalo::addressbook::sync
