#pragma once

#include <windows.h>

#include <string>

#include "calls/call_history.h"
#include "platform/scoped_handle.h"

// The call history's files on Win32. Every open lets the others read,
// write and replace the file meanwhile (the companion appends while the
// address book reads), and is closed before the call returns.
namespace zentalo {

// Held by every replacing of one history file, in whichever process (the
// companion's trim, the address book's Clear), so that a trim's comparison
// and its replacing are one step to a Clear. It is only tried, never
// waited for: both take it on a user-interface thread, and a trim that
// finds it taken tries again at the next call.
class CallHistoryReplaceLock {
 public:
  explicit CallHistoryReplaceLock(const std::string& historyPath);
  ~CallHistoryReplaceLock();
  CallHistoryReplaceLock(const CallHistoryReplaceLock&) = delete;
  CallHistoryReplaceLock& operator=(const CallHistoryReplaceLock&) = delete;

  bool held() const { return held_; }

 private:
  platform::ScopedHandle mutex_;
  bool held_ = false;
};

class Win32CallHistoryFiles final : public CallHistoryFiles {
 public:
  bool Append(const std::string& path, std::string_view text) override;
  std::optional<char> LastByte(const std::string& path) override;
  std::optional<std::string> Read(const std::string& path) override;
  bool Replace(const std::string& path, std::string_view content) override;
  bool ReplaceIfUnchanged(const std::string& path, std::string_view before, std::string_view content) override;
  std::uint64_t Size(const std::string& path) override;
  std::string LastFailure() override { return lastFailure_; }

 private:
  // Writes beside the file and moves over it; the lock is held.
  bool ReplaceLocked(const std::string& path, std::string_view content);
  void NoteSystemFailure();

  std::string lastFailure_;
};

}  // namespace zentalo
