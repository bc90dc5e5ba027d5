#include "addressbook/sync/win/winhttp_transport.h"

#include "addressbook/sync/win/winhttp_handle.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "addressbook/sync/basic_auth.h"
#include "addressbook/sync/dav_names.h"
#include "addressbook/sync/dav_url.h"
#include "platform/text_edge.h"

namespace zentalo::addressbook::sync {
namespace {

constexpr wchar_t kAgent[] = L"Zentalo";
constexpr DWORD kReadChunk = 64 * 1024;
// How often a wait looks at the CancelFlag.
constexpr auto kCancelPoll = std::chrono::milliseconds(20);

// What the status callback reports for one request. WinHTTP runs in
// asynchronous mode because only there does closing the request handle
// end a request under way, which is how cancelling works.
struct RequestState {
  std::mutex mutex;
  std::condition_variable changed;
  bool completed = false;  // the step under way has finished
  DWORD error = 0;         // its error, 0 when it succeeded
  DWORD bytes = 0;         // data available / bytes read
  bool closed = false;     // the handle is gone: no callback will come
  bool abandoned = false;  // the request's owner is gone: the last callback frees the state
  std::vector<char> buffer = std::vector<char>(kReadChunk);
};

void CALLBACK OnStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID info, DWORD length) {
  auto* state = reinterpret_cast<RequestState*>(context);
  if (state == nullptr) return;
  std::unique_lock<std::mutex> lock(state->mutex);
  switch (status) {
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
      state->completed = true;
      break;
    case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE:
      state->bytes = info != nullptr ? *static_cast<DWORD*>(info) : 0;
      state->completed = true;
      break;
    case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
      state->bytes = length;
      state->completed = true;
      break;
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
      state->error = info != nullptr ? static_cast<WINHTTP_ASYNC_RESULT*>(info)->dwError : ERROR_WINHTTP_INTERNAL_ERROR;
      if (state->error == 0) state->error = ERROR_WINHTTP_INTERNAL_ERROR;
      state->completed = true;
      break;
    case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
      state->closed = true;
      if (state->abandoned) {
        lock.unlock();
        delete state;
        return;
      }
      break;
    default:
      return;
  }
  state->changed.notify_all();
}

bool IsTlsError(DWORD error) {
  switch (error) {
    case ERROR_WINHTTP_SECURE_FAILURE:
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
    case ERROR_WINHTTP_SECURE_INVALID_CA:
    case ERROR_WINHTTP_SECURE_CERT_REV_FAILED:
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
    case ERROR_WINHTTP_SECURE_INVALID_CERT:
    case ERROR_WINHTTP_SECURE_CERT_REVOKED:
    case ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE:
    case ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED:
      return true;
    default:
      return false;
  }
}

// One request handle with its state. WinHTTP may still call back after the
// handle is closed (Wine does until a pending receive ends), so the state
// (and the read buffer) is freed by whichever comes last: the owner closing
// or WinHTTP's HANDLE_CLOSING. Nobody waits for the other.
class AsyncRequest {
 public:
  AsyncRequest(HINTERNET connection, const std::wstring& method, const std::wstring& object, bool secure)
      : state_(new RequestState) {
    handle_ = WinHttpOpenRequest(connection, method.c_str(), object.c_str(), nullptr, WINHTTP_NO_REFERER,
                                 WINHTTP_DEFAULT_ACCEPT_TYPES, secure ? WINHTTP_FLAG_SECURE : 0);
    if (handle_ == nullptr) return;
    DWORD_PTR context = reinterpret_cast<DWORD_PTR>(state_);
    const DWORD flags =
        WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES;
    if (WinHttpSetOption(handle_, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context) &&
        WinHttpSetStatusCallback(handle_, OnStatus, flags, 0) != WINHTTP_INVALID_STATUS_CALLBACK) {
      watched_ = true;
    } else {
      Close();
    }
  }
  AsyncRequest(const AsyncRequest&) = delete;
  AsyncRequest& operator=(const AsyncRequest&) = delete;
  ~AsyncRequest() { Close(); }

  HINTERNET get() const { return handle_; }
  RequestState& state() { return *state_; }

  // Before each asynchronous call.
  void Arm() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->completed = false;
    state_->error = 0;
    state_->bytes = 0;
  }

  // Waits for the step under way. kOk when it succeeded; kCancelled when
  // `cancel` was set first (the request is then closed).
  TransportOutcome Wait(const CancelFlag* cancel, DWORD& error) {
    std::unique_lock<std::mutex> lock(state_->mutex);
    while (!state_->completed) {
      if (cancel != nullptr && cancel->load()) {
        lock.unlock();
        Close();
        return TransportOutcome::kCancelled;
      }
      state_->changed.wait_for(lock, kCancelPoll);
    }
    error = state_->error;
    return TransportOutcome::kOk;
  }

  void Close() {
    if (handle_ != nullptr) {
      // The context stays set: HANDLE_CLOSING is only reported with one.
      WinHttpCloseHandle(handle_);
      handle_ = nullptr;
    }
    if (state_ == nullptr) return;
    RequestState* state = std::exchange(state_, nullptr);
    if (watched_) {
      std::unique_lock<std::mutex> lock(state->mutex);
      if (!state->closed) {
        state->abandoned = true;
        return;
      }
    }
    delete state;
  }

 private:
  HINTERNET handle_ = nullptr;
  bool watched_ = false;  // the callback and its context are set
  RequestState* state_;
};

TransportOutcome OutcomeOf(DWORD error, const CancelFlag* cancel) {
  if (cancel != nullptr && cancel->load()) return TransportOutcome::kCancelled;
  if (error == ERROR_WINHTTP_OPERATION_CANCELLED) return TransportOutcome::kCancelled;
  if (IsTlsError(error)) return TransportOutcome::kTlsRefused;
  return TransportOutcome::kUnreachable;
}

std::wstring RequestHeaders(const HttpHeaders& headers, const std::string& authorization) {
  std::string text;
  for (const auto& [name, value] : headers) {
    // A header may not smuggle a second one in.
    if (name.find_first_of("\r\n:") != std::string::npos || value.find_first_of("\r\n") != std::string::npos) continue;
    text += name + ": " + value + "\r\n";
  }
  std::wstring wide = platform::Widen(text);
  if (!authorization.empty()) {
    std::wstring line = platform::Widen(std::string(dav::kHeaderAuthorization) + ": " + authorization + "\r\n");
    wide += line;
    std::fill(line.begin(), line.end(), L'\0');
  }
  return wide;
}

HttpHeaders ResponseHeaders(HINTERNET request) {
  HttpHeaders headers;
  DWORD size = 0;
  WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size,
                      WINHTTP_NO_HEADER_INDEX);
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return headers;
  std::wstring raw(size / sizeof(wchar_t) + 1, L'\0');
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, raw.data(), &size,
                           WINHTTP_NO_HEADER_INDEX)) {
    return headers;
  }
  raw.resize(size / sizeof(wchar_t));
  const std::string text = platform::Narrow(raw);
  std::size_t start = text.find("\r\n");  // past the status line
  while (start != std::string::npos && start + 2 < text.size()) {
    start += 2;
    const std::size_t end = text.find("\r\n", start);
    const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos && colon > 0) {
      std::size_t valueStart = line.find_first_not_of(" \t", colon + 1);
      headers.emplace_back(line.substr(0, colon),
                           valueStart == std::string::npos ? std::string() : line.substr(valueStart));
    }
    start = end;
  }
  return headers;
}

}  // namespace

struct WinHttpTransport::Session {
  WinHttpHandle handle;
};

WinHttpTransport::WinHttpTransport(std::string user, std::string password, const CancelFlag* cancel,
                                   std::size_t maxBodyBytes, WinHttpTimeouts timeouts)
    : session_(std::make_unique<Session>()), cancel_(cancel), maxBodyBytes_(maxBodyBytes) {
  if (!user.empty()) authorization_ = BasicAuthorization(user, password);
  WipeText(password);
  // The automatic proxy (Windows 8.1 and later) finds the proxy as the
  // system does; older systems and Wine refuse it and get the configured one.
  session_->handle.reset(
      WinHttpOpen(kAgent, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS,
                  WINHTTP_FLAG_ASYNC));
  if (!session_->handle) {
    session_->handle.reset(WinHttpOpen(kAgent, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                       WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC));
  }
  if (!session_->handle) return;
  HINTERNET session = session_->handle.get();
  WinHttpSetTimeouts(session, timeouts.resolveMs, timeouts.connectMs, timeouts.sendMs, timeouts.receiveMs);
  DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
  WinHttpSetOption(session, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);
  // TLS 1.2 and 1.3 where the system knows 1.3; Windows 7 needs 1.2 asked for.
  DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3;
  if (!WinHttpSetOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols)) {
    protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
    WinHttpSetOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols);
  }
}

WinHttpTransport::~WinHttpTransport() { WipeText(authorization_); }

bool WinHttpTransport::ok() const { return static_cast<bool>(session_->handle); }

TransportOutcome WinHttpTransport::Send(const HttpRequest& request, HttpResponse& response) {
  response = HttpResponse{};
  const std::optional<UrlParts> url = ParseUrl(request.url);
  if (!url) return TransportOutcome::kUnreachable;
  if (!IsAllowedUrl(request.url)) return TransportOutcome::kInsecure;
  if (!ok()) return TransportOutcome::kUnreachable;
  if (cancel_ != nullptr && cancel_->load()) return TransportOutcome::kCancelled;
  if (request.body.size() > 0xFFFFFFFFu) return TransportOutcome::kTooLarge;

  WinHttpHandle connection(WinHttpConnect(session_->handle.get(), platform::Widen(url->host).c_str(),
                                          static_cast<INTERNET_PORT>(url->port), 0));
  if (!connection) return OutcomeOf(GetLastError(), cancel_);
  const bool secure = url->scheme == "https";
  AsyncRequest call(connection.get(), platform::Widen(request.method), platform::Widen(url->path), secure);
  if (call.get() == nullptr) return OutcomeOf(GetLastError(), cancel_);
  HINTERNET handle = call.get();
  // Redirects are the DAV code's to follow; no Windows logon goes to a server.
  DWORD feature = WINHTTP_DISABLE_REDIRECTS;
  if (!WinHttpSetOption(handle, WINHTTP_OPTION_DISABLE_FEATURE, &feature, sizeof feature)) {
    return TransportOutcome::kUnreachable;
  }
  DWORD logon = WINHTTP_AUTOLOGON_SECURITY_LEVEL_HIGH;
  WinHttpSetOption(handle, WINHTTP_OPTION_AUTOLOGON_POLICY, &logon, sizeof logon);

  // The password only where the DAV code's rule lets it go (password_scope.h).
  static const std::string kNone;
  std::wstring headers = RequestHeaders(request.headers, request.authorize ? authorization_ : kNone);
  const DWORD bodySize = static_cast<DWORD>(request.body.size());
  call.Arm();
  const BOOL sent = WinHttpSendRequest(handle, headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                                       static_cast<DWORD>(headers.size()),
                                       bodySize == 0 ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(request.body.data()),
                                       bodySize, bodySize, reinterpret_cast<DWORD_PTR>(&call.state()));
  std::fill(headers.begin(), headers.end(), L'\0');
  if (!sent) return OutcomeOf(GetLastError(), cancel_);
  DWORD error = 0;
  TransportOutcome waited = call.Wait(cancel_, error);
  if (waited != TransportOutcome::kOk) return waited;
  if (error != 0) return OutcomeOf(error, cancel_);

  call.Arm();
  if (!WinHttpReceiveResponse(handle, nullptr)) return OutcomeOf(GetLastError(), cancel_);
  waited = call.Wait(cancel_, error);
  if (waited != TransportOutcome::kOk) return waited;
  if (error != 0) return OutcomeOf(error, cancel_);

  DWORD status = 0;
  DWORD size = sizeof status;
  if (!WinHttpQueryHeaders(handle, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
    return TransportOutcome::kUnreachable;
  }
  HttpResponse answer;
  answer.status = static_cast<int>(status);
  answer.headers = ResponseHeaders(handle);
  DWORD announced = 0;
  size = sizeof announced;
  if (WinHttpQueryHeaders(handle, WINHTTP_QUERY_CONTENT_LENGTH | WINHTTP_QUERY_FLAG_NUMBER,
                          WINHTTP_HEADER_NAME_BY_INDEX, &announced, &size, WINHTTP_NO_HEADER_INDEX) &&
      announced > maxBodyBytes_) {
    return TransportOutcome::kTooLarge;
  }

  // The body, chunk by chunk, refused as soon as it passes the limit.
  for (;;) {
    call.Arm();
    if (!WinHttpQueryDataAvailable(handle, nullptr)) return OutcomeOf(GetLastError(), cancel_);
    waited = call.Wait(cancel_, error);
    if (waited != TransportOutcome::kOk) return waited;
    if (error != 0) return OutcomeOf(error, cancel_);
    if (call.state().bytes == 0) break;
    const DWORD toRead = std::min<DWORD>(call.state().bytes, kReadChunk);
    call.Arm();
    if (!WinHttpReadData(handle, call.state().buffer.data(), toRead, nullptr)) return OutcomeOf(GetLastError(), cancel_);
    waited = call.Wait(cancel_, error);
    if (waited != TransportOutcome::kOk) return waited;
    if (error != 0) return OutcomeOf(error, cancel_);
    const DWORD got = call.state().bytes;
    if (got == 0) break;
    if (answer.body.size() + got > maxBodyBytes_) return TransportOutcome::kTooLarge;
    answer.body.append(call.state().buffer.data(), got);
  }
  response = std::move(answer);
  return TransportOutcome::kOk;
}

}  // namespace zentalo::addressbook::sync
