#include "companion/app/win/update_client.h"

#include <wininet.h>

#include <mutex>
#include <utility>
#include <vector>

#include "companion/app/update_rules.h"
#include "platform/internet.h"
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
    InternetSetOptionW(handle, INTERNET_OPTION_CONNECT_TIMEOUT, &timeout, sizeof timeout);
    InternetSetOptionW(handle, INTERNET_OPTION_SEND_TIMEOUT, &timeout, sizeof timeout);
    InternetSetOptionW(handle, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout);
  }

  std::optional<std::string> Fetch();
  void Finish(std::optional<std::string> result);
};

namespace {

// Enough for any sensible first line; the rest of a body is never needed.
constexpr DWORD kMaxBodyBytes = 8192;

}  // namespace

std::optional<std::string> UpdateRequest::Shared::Fetch() {
  const std::optional<platform::UrlParts> parts = platform::CrackUrl(url);
  if (!parts) return std::nullopt;
  if (parts->scheme != INTERNET_SCHEME_HTTP && parts->scheme != INTERNET_SCHEME_HTTPS) return std::nullopt;
  const std::string object = parts->pathAndQuery.empty() ? std::string("/") : parts->pathAndQuery;

  HINTERNET session = platform::OpenInternetSession("ZentaloPlugin");
  if (!Keep(session)) return std::nullopt;
  SetTimeouts(session);
  DWORD retries = 1;
  InternetSetOptionW(session, INTERNET_OPTION_CONNECT_RETRIES, &retries, sizeof retries);

  HINTERNET connection = platform::ConnectHttp(session, parts->host, parts->port);
  if (!Keep(connection)) return std::nullopt;

  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES;
  if (parts->scheme == INTERNET_SCHEME_HTTPS) flags |= INTERNET_FLAG_SECURE;
  HINTERNET request = platform::OpenHttpRequest(connection, "GET", object, flags);
  if (!Keep(request)) return std::nullopt;
  // Some WinINets take the time-outs from the request only, not from the
  // session it belongs to.
  SetTimeouts(request);
  if (!HttpSendRequestW(request, nullptr, 0, nullptr, 0)) return std::nullopt;

  // The body's bytes as they come, not converted.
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
