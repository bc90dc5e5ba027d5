#include "calls/win/call_history_files.h"

#include <windows.h>

#include <cstdint>

#include "platform/file_system.h"
#include "platform/named_mutex.h"

namespace zentalo {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// A history file larger than this is damaged beyond use: only its end is
// read (the newest lines are there).
constexpr std::uint64_t kMaxReadBytes = 16 * 1024 * 1024;
constexpr char kReplaceBusy[] =
    "The call history is being rewritten at this moment; please try again.";

// One name for every process that replaces the file: the path's letters
// folded to lower case (Windows paths ignore case), hashed, since a path
// holds characters a mutex name may not.
std::string ReplaceLockName(const std::string& path) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (char c : path) {
    const auto u = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    hash = (hash ^ u) * 1099511628211ull;
  }
  std::string name = "Local\\Zentalo.CallHistory.";
  for (int shift = 60; shift >= 0; shift -= 4) name.push_back("0123456789abcdef"[(hash >> shift) & 0xF]);
  return name;
}

}  // namespace

CallHistoryReplaceLock::CallHistoryReplaceLock(const std::string& historyPath)
    : mutex_(platform::CreateNamedMutex(ReplaceLockName(historyPath), false)) {
  if (!mutex_) return;
  // Abandoned: its holder ended mid-way, which a replace in one rename
  // survives; the lock is this one's now.
  const DWORD result = WaitForSingleObject(mutex_.get(), 0);
  held_ = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

CallHistoryReplaceLock::~CallHistoryReplaceLock() {
  if (held_) ReleaseMutex(mutex_.get());
}

void Win32CallHistoryFiles::NoteSystemFailure() { lastFailure_ = platform::SystemErrorText(GetLastError()); }

bool Win32CallHistoryFiles::Append(const std::string& path, std::string_view text) {
  const platform::ScopedHandle file = platform::OpenFile(path, FILE_APPEND_DATA, kShareAll, OPEN_ALWAYS);
  // Flushed at once: a crash loses at most the line being written.
  if (file && platform::WriteAll(file.get(), text) && FlushFileBuffers(file.get())) return true;
  NoteSystemFailure();
  return false;
}

std::optional<char> Win32CallHistoryFiles::LastByte(const std::string& path) {
  const platform::ScopedHandle file = platform::OpenFile(path, GENERIC_READ, kShareAll, OPEN_EXISTING);
  LARGE_INTEGER size{};
  if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0) return std::nullopt;
  LARGE_INTEGER last{};
  last.QuadPart = size.QuadPart - 1;
  char byte = 0;
  DWORD read = 0;
  if (!SetFilePointerEx(file.get(), last, nullptr, FILE_BEGIN) || !ReadFile(file.get(), &byte, 1, &read, nullptr) ||
      read != 1) {
    return std::nullopt;
  }
  return byte;
}

std::optional<std::string> Win32CallHistoryFiles::Read(const std::string& path) {
  const platform::ScopedHandle file = platform::OpenFile(path, GENERIC_READ, kShareAll, OPEN_EXISTING,
                                                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN);
  if (!file) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::string();
    NoteSystemFailure();
    return std::nullopt;
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) {
    NoteSystemFailure();
    return std::nullopt;
  }
  std::uint64_t length = static_cast<std::uint64_t>(size.QuadPart);
  if (length > kMaxReadBytes) {
    LARGE_INTEGER start{};
    start.QuadPart = static_cast<LONGLONG>(length - kMaxReadBytes);
    if (!SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN)) {
      NoteSystemFailure();
      return std::nullopt;
    }
    length = kMaxReadBytes;
  }
  std::string bytes(static_cast<std::size_t>(length), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD read = 0;
    if (!ReadFile(file.get(), &bytes[done], static_cast<DWORD>(bytes.size() - done), &read, nullptr)) {
      NoteSystemFailure();
      return std::nullopt;
    }
    if (read == 0) break;  // the file shrank meanwhile
    done += read;
  }
  bytes.resize(done);
  return bytes;
}

bool Win32CallHistoryFiles::Replace(const std::string& path, std::string_view content) {
  const CallHistoryReplaceLock lock(path);
  if (!lock.held()) {
    lastFailure_ = kReplaceBusy;
    return false;
  }
  return ReplaceLocked(path, content);
}

bool Win32CallHistoryFiles::ReplaceIfUnchanged(const std::string& path, std::string_view before,
                                               std::string_view content) {
  // Under the lock no Clear can come between this look and the rename. The
  // companion, the only one that appends, is the caller.
  const CallHistoryReplaceLock lock(path);
  if (!lock.held()) {
    lastFailure_ = kReplaceBusy;
    return false;
  }
  const std::optional<std::string> now = Read(path);
  if (!now || *now != before) return false;
  return ReplaceLocked(path, content);
}

bool Win32CallHistoryFiles::ReplaceLocked(const std::string& path, std::string_view content) {
  // Written beside the file and moved over it: one rename on one volume.
  const DWORD failure = platform::ReplaceFileContents(path, path + ".new", content);
  if (failure == ERROR_SUCCESS) return true;
  lastFailure_ = platform::SystemErrorText(failure);
  return false;
}

std::uint64_t Win32CallHistoryFiles::Size(const std::string& path) {
  return platform::FileSize(path).value_or(0);
}

}  // namespace zentalo
