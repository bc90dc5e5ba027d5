#include "companion/app/win/update_client.h"

#include <windows.h>
#include <wininet.h>

#include "companion/app/update_rules.h"

namespace zentalo::companion {
namespace {

class InternetHandle {
 public:
  explicit InternetHandle(HINTERNET handle) : handle_(handle) {}
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  ~InternetHandle() {
    if (handle_ != nullptr) InternetCloseHandle(handle_);
  }
  HINTERNET get() const { return handle_; }

 private:
  HINTERNET handle_;
};

// Enough for any sensible first line; the rest of a body is never needed.
constexpr DWORD kMaxBodyBytes = 8192;

}  // namespace

std::optional<std::string> FetchFirstLine(const std::string& url, unsigned long timeoutMs) {
  InternetHandle session(InternetOpenA("ZentaloPlugin", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (session.get() == nullptr) return std::nullopt;
  DWORD timeout = timeoutMs;
  InternetSetOptionA(session.get(), INTERNET_OPTION_CONNECT_TIMEOUT, &timeout, sizeof timeout);
  InternetSetOptionA(session.get(), INTERNET_OPTION_SEND_TIMEOUT, &timeout, sizeof timeout);
  InternetSetOptionA(session.get(), INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout);
  DWORD retries = 1;
  InternetSetOptionA(session.get(), INTERNET_OPTION_CONNECT_RETRIES, &retries, sizeof retries);

  const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                      INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_UI |
                      INTERNET_FLAG_NO_COOKIES;
  InternetHandle response(InternetOpenUrlA(session.get(), url.c_str(), nullptr, 0, flags, 0));
  if (response.get() == nullptr) return std::nullopt;

  std::string body;
  char chunk[1024];
  DWORD read = 0;
  while (body.size() < kMaxBodyBytes &&
         InternetReadFile(response.get(), chunk, sizeof chunk, &read) && read > 0) {
    body.append(chunk, read);
    if (body.find_first_of("\r\n") != std::string::npos) break;
  }
  return FirstLine(body);
}

}  // namespace zentalo::companion
