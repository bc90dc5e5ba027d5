#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scoped_handle.h"

// Files by their 8-bit paths, through the wide calls: a path never passes an
// 8-bit (...A) call, so a folder in any script is reachable. Each call
// leaves GetLastError as the system call under it does.
namespace zentalo::platform {

// CreateFile: `access`, `share`, `disposition` and `flags` as it takes them.
ScopedHandle OpenFile(const std::string& path, DWORD access, DWORD share, DWORD disposition,
                      DWORD flags = FILE_ATTRIBUTE_NORMAL);

// Puts `bytes` in place of the file at `path` in one step, so that a
// replacing cut short leaves the old file or the new, never half of one:
// they are written whole and flushed to `temporary` (beside `path`, so that
// the move is a rename on one volume), which then replaces `path`.
// ERROR_SUCCESS, or the error of the step that failed; then `path` is as it
// was and `temporary` is gone.
DWORD ReplaceFileContents(const std::string& path, const std::string& temporary, std::string_view bytes);

// Writes all of `bytes` to the open `file`, however many writes it takes.
bool WriteAll(HANDLE file, std::string_view bytes);

// Appends `bytes` to the file at `path`, created when missing, emptied
// first when `emptyFirst`; others may read and append meanwhile. False
// when it could not be written whole.
bool AppendToFile(const std::string& path, std::string_view bytes, bool emptyFirst);

// The whole file at `path`, shared with writers; nothing when it cannot be
// opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path);

bool RemoveFile(const std::string& path);
// CopyFile that never replaces: false with ERROR_FILE_EXISTS when `to` is there.
bool CopyFileIfAbsent(const std::string& from, const std::string& to);
// A file or a folder.
bool PathExists(const std::string& path);

// The path of `module`'s file (null: the program's), whatever its length;
// empty when the system does not tell.
std::string ModuleFilePath(HMODULE module = nullptr);
// Nothing when the file cannot be seen.
std::optional<std::uint64_t> FileSize(const std::string& path);

}  // namespace zentalo::platform
