#pragma once

#include <windows.h>
#include <winhttp.h>

#include <utility>

// Owner of one WinHTTP handle (session, connection or request). Its own
// type: winhttp.h and wininet.h (platform/scoped_handle.h) cannot meet in
// one translation unit.
namespace zentalo::addressbook::sync {

class WinHttpHandle {
 public:
  WinHttpHandle() = default;
  explicit WinHttpHandle(HINTERNET handle) : handle_(handle) {}
  WinHttpHandle(const WinHttpHandle&) = delete;
  WinHttpHandle& operator=(const WinHttpHandle&) = delete;
  WinHttpHandle(WinHttpHandle&& other) noexcept : handle_(other.release()) {}
  WinHttpHandle& operator=(WinHttpHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~WinHttpHandle() { reset(); }

  HINTERNET get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void reset(HINTERNET handle = nullptr) {
    if (handle_ != nullptr) WinHttpCloseHandle(handle_);
    handle_ = handle;
  }
  HINTERNET release() { return std::exchange(handle_, nullptr); }

 private:
  HINTERNET handle_ = nullptr;
};

}  // namespace zentalo::addressbook::sync
