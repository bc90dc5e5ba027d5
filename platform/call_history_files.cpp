/*
 * Appends to, reads, replaces and measures a file given by path through Win32 calls, with no state
 * kept between calls. Append and Replace both send their bytes through WriteAll and then flush,
 * but Append adds to the file in place while Replace builds a second file and renames it. Read
 * gives an empty string for a file that does not exist and nullopt for other failures; Size
 * answers 0 in both cases.
 */
#include "platform/call_history_files.h"

#include <windows.h>

#include "platform/scoped_handle.h"

namespace zentalo::platform {
namespace {

// Without FILE_SHARE_DELETE, an open handle would keep others from renaming or deleting the file.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// A history file larger than this is damaged beyond use: only its end is
// read (the newest lines are there).
constexpr std::uint64_t kMaxReadBytes = 16 * 1024 * 1024;

// Loops because WriteFile takes a 32-bit count and may write less than asked. 2.5 GiB, for
// example, would go out as 1, 1 and 0.5 GiB. Zero bytes written counts as failure, so the loop
// cannot spin; on false, part of the text may already be in the file.
bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = bytes.size() < 0x40000000 ? static_cast<DWORD>(bytes.size()) : 0x40000000;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

bool Win32CallHistoryFiles::Append(const std::string& path, std::string_view text) {
  // FILE_APPEND_DATA without write access puts each write at the current end of the file, even if
  // another process has just appended, so no seek is needed. OPEN_ALWAYS creates a missing file,
  // but not a missing directory.
  const ScopedHandle file(
      CreateFileA(path.c_str(), FILE_APPEND_DATA, kShareAll, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  // Flushed at once: a crash loses at most the line being written.
  return WriteAll(file.get(), text) && FlushFileBuffers(file.get());
}

std::optional<std::string> Win32CallHistoryFiles::Read(const std::string& path) {
  const ScopedHandle file(CreateFileA(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::string();
    return std::nullopt;
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) return std::nullopt;
  std::uint64_t length = static_cast<std::uint64_t>(size.QuadPart);
  // A 20 MiB file is read from offset 4 MiB, so the text may begin in the middle of a line.
  if (length > kMaxReadBytes) {
    LARGE_INTEGER start{};
    start.QuadPart = static_cast<LONGLONG>(length - kMaxReadBytes);
    if (!SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN)) return std::nullopt;
    length = kMaxReadBytes;
  }
  std::string bytes(static_cast<std::size_t>(length), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD read = 0;
    if (!ReadFile(file.get(), &bytes[done], static_cast<DWORD>(bytes.size() - done), &read, nullptr)) {
      return std::nullopt;
    }
    if (read == 0) break;  // the file shrank meanwhile
    done += read;
  }
  bytes.resize(done);
  return bytes;
}

bool Win32CallHistoryFiles::Replace(const std::string& path, std::string_view content) {
  // Written beside the file and moved over it: one rename on one volume.
  const std::string temporary = path + ".new";
  ScopedHandle file(
      CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  const bool written = WriteAll(file.get(), content) && FlushFileBuffers(file.get());
  // The handle shares nothing, so it must be closed before the move, or the rename would fail.
  file.reset();
  // Until the move succeeds, the old file keeps its content; a failure costs only the temporary
  // file.
  if (!written ||
      !MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileA(temporary.c_str());
    return false;
  }
  return true;
}

std::uint64_t Win32CallHistoryFiles::Size(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  // The high half is widened before the shift, since a 32-bit value cannot be shifted by 32. High
  // 1 and low 5 give 4294967301.
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace zentalo::platform
