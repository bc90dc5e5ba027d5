#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "addressbook/sync/dav_server.h"
#include "addressbook/sync/http_transport.h"

// HttpTransport over WinHTTP for Zentalo's own CardDAV sync. The system's
// proxy settings apply; redirects are never followed here (dav_exchange.h
// decides); certificate errors always fail the request; plain http goes
// only to the loopback address. The account's password is held in memory
// only, inside the Authorization header it is sent in, and wiped when the
// transport goes; the header goes only with a request marked `authorize`
// (the DAV code decides which: password_scope.h).
namespace zentalo::addressbook::sync {

struct WinHttpTimeouts {
  int resolveMs = 30000;
  int connectMs = 30000;
  int sendMs = 30000;
  int receiveMs = 60000;  // between two parts of an answer, not for all of it
};

class WinHttpTransport final : public HttpTransport {
 public:
  // An empty `user` sends no authorization, even when asked to. `cancel` (may be null) is
  // watched while a request is under way; setting it ends the request
  // with kCancelled. Bodies beyond `maxBodyBytes` are refused as they arrive.
  WinHttpTransport(std::string user, std::string password, const CancelFlag* cancel,
                   std::size_t maxBodyBytes = kMaxResponseBytes, WinHttpTimeouts timeouts = {});
  ~WinHttpTransport() override;
  WinHttpTransport(const WinHttpTransport&) = delete;
  WinHttpTransport& operator=(const WinHttpTransport&) = delete;

  // False when WinHTTP would not open a session: every Send then gives
  // kUnreachable.
  bool ok() const;
  TransportOutcome Send(const HttpRequest& request, HttpResponse& response) override;

 private:
  struct Session;
  std::unique_ptr<Session> session_;
  std::string authorization_;
  const CancelFlag* cancel_;
  std::size_t maxBodyBytes_;
};

}  // namespace zentalo::addressbook::sync
