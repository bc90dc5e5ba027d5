#include "companion/app/win/update_client.h"

#include <wininet.h>

#include <mutex>
#include <utility>
#include <vector>

#include "companion/app/update_rules.h"
#include "platform/scoped_handle.h"

namespace zentalo::companion {

// What the worker and the requesting thread share; the worker keeps its own
// reference, so a cancelled request may be forgotten while it ends.
struct UpdateRequest::Shared {
  std::string url;
  DWORD stepTimeoutMs = 0;

  std::mutex mutex;
  bool cancelled = false;
  std::vector<platform::ScopedInternetHandle> open;  // in the order opened
  std::optional<std::string> line;

  // Keeps `handle` for Cancel. False when there is none or the request was
  // cancelled meanwhile (then the handle is closed here).
  bool Keep(HINTERNET handle) {
    platform::ScopedInternetHandle owned(handle);
    if (!owned) return false;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (!cancelled) {
        open.push_back(std::move(owned));
        return true;
      }
    }
    return false;  // closed as `owned` goes
  }

  // Takes the open handles away, under the lock, to be closed outside it:
  // closing may have to wait for a call that is using the handle.
  std::vector<platform::ScopedInternetHandle> TakeOpen() {
    std::vector<platform::ScopedInternetHandle> taken;
    taken.swap(open);
    return taken;
  }

  // The newest first: a request before its connection and session.
  static void CloseAll(std::vector<platform::ScopedInternetHandle> handles) {
    while (!handles.empty()) handles.pop_back();
  }

  void SetTimeouts(HINTERNET handle) const {
    DWORD timeout = stepTimeoutMs;
    InternetSetOptionA(handle, INTERNET_OPTION_CONNECT_TIMEOUT, &timeout, sizeof timeout);
    InternetSetOptionA(handle, INTERNET_OPTION_SEND_TIMEOUT, &timeout, sizeof timeout);
    InternetSetOptionA(handle, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout);
  }

  std::optional<std::string> Fetch();
  void Finish(std::optional<std::string> result);
};

namespace {

// Enough for any sensible first line; the rest of a body is never needed.
constexpr DWORD kMaxBodyBytes = 8192;

}  // namespace

std::optional<std::string> UpdateRequest::Shared::Fetch() {
  // Host, path and query as pointers into the address: no length limit of
  // our own on what the setting holds.
  URL_COMPONENTSA parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwHostNameLength = 1;
  parts.dwUrlPathLength = 1;
  parts.dwExtraInfoLength = 1;
  if (!InternetCrackUrlA(url.c_str(), 0, 0, &parts)) return std::nullopt;
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) return std::nullopt;
  const std::string host(parts.lpszHostName, parts.dwHostNameLength);
  std::string object(parts.lpszUrlPath, parts.dwUrlPathLength);
  object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (object.empty()) object = "/";

  HINTERNET session = InternetOpenA("ZentaloPlugin", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (!Keep(session)) return std::nullopt;
  SetTimeouts(session);
  DWORD retries = 1;
  InternetSetOptionA(session, INTERNET_OPTION_CONNECT_RETRIES, &retries, sizeof retries);

  HINTERNET connection =
      InternetConnectA(session, host.c_str(), parts.nPort, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  if (!Keep(connection)) return std::nullopt;

  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES;
  if (parts.nScheme == INTERNET_SCHEME_HTTPS) flags |= INTERNET_FLAG_SECURE;
  HINTERNET request = HttpOpenRequestA(connection, "GET", object.c_str(), nullptr, nullptr, nullptr, flags, 0);
  if (!Keep(request)) return std::nullopt;
  // Some WinINets take the time-outs from the request only, not from the
  // session it belongs to.
  SetTimeouts(request);
  if (!HttpSendRequestA(request, nullptr, 0, nullptr, 0)) return std::nullopt;

  std::string body;
  char chunk[1024];
  DWORD read = 0;
  while (body.size() < kMaxBodyBytes && InternetReadFile(request, chunk, sizeof chunk, &read) && read > 0) {
    body.append(chunk, read);
    if (body.find_first_of("\r\n") != std::string::npos) break;
  }
  return companion::FirstLine(body);
}

void UpdateRequest::Shared::Finish(std::optional<std::string> result) {
  std::vector<platform::ScopedInternetHandle> handles;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!cancelled) line = std::move(result);
    handles = TakeOpen();
  }
  CloseAll(std::move(handles));
}

UpdateRequest::UpdateRequest(const std::string& url, unsigned long stepTimeoutMs)
    : shared_(std::make_shared<Shared>()) {
  shared_->url = url;
  shared_->stepTimeoutMs = stepTimeoutMs;
  // The worker keeps its own reference to what it shares.
  worker_.Start([shared = shared_] { shared->Finish(shared->Fetch()); });
}

UpdateRequest::~UpdateRequest() {
  if (!Finished()) Cancel();
  // A cancelled worker ends on its own; nobody waits for it.
  worker_.Detach();
}

bool UpdateRequest::Finished() const { return worker_.Ended(); }

void UpdateRequest::Cancel() {
  std::vector<platform::ScopedInternetHandle> handles;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->cancelled = true;
    shared_->line.reset();
    handles = shared_->TakeOpen();
  }
  Shared::CloseAll(std::move(handles));
}

std::optional<std::string> UpdateRequest::FirstLine() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->line;
}

}  // namespace zentalo::companion
