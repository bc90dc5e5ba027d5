#include "addressbook/store/win/contact_file_system_win32.h"

#include "common/program_folder.h"
#include "platform/file_system.h"
#include "platform/scoped_handle.h"

namespace zentalo::addressbook {

using zentalo::platform::ScopedHandle;
using zentalo::platform::SystemErrorText;

namespace {

bool Fail(std::string& error) {
  error = SystemErrorText(GetLastError());
  return false;
}

}  // namespace

bool Win32ContactFileSystem::ReadWhole(const std::string& path, std::string& bytes, std::string& error) {
  const ScopedHandle owner =
      platform::OpenFile(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN);
  if (!owner) return Fail(error);
  HANDLE file = owner.get();
  LARGE_INTEGER size{};
  bool ok = GetFileSizeEx(file, &size) != 0;
  if (ok && static_cast<unsigned long long>(size.QuadPart) > bytes.max_size()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    ok = false;
  }
  if (ok) {
    bytes.assign(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
      const std::size_t chunk = bytes.size() - done < 0x40000000 ? bytes.size() - done : 0x40000000;
      DWORD read = 0;
      ok = ReadFile(file, &bytes[done], static_cast<DWORD>(chunk), &read, nullptr) != 0;
      if (ok && read == 0) bytes.resize(done);  // the file shrank meanwhile
      done += read;
    }
  }
  if (!ok) Fail(error);
  return ok;
}

bool Win32ContactFileSystem::ReplaceWhole(const std::string& path, const std::string& bytes,
                                          std::string& error) {
  // The new file sits beside the old one, so that the final move is a
  // rename on one volume and either fully happens or not at all. Its name
  // is fixed: a save cut short leaves one file that the next save reuses,
  // never a pile of them.
  const DWORD failure = platform::ReplaceFileContents(path, UnfinishedSavePath(path), bytes);
  if (failure == ERROR_SUCCESS) return true;
  error = SystemErrorText(failure);
  return false;
}

void Win32ContactFileSystem::DiscardUnfinishedSave(const std::string& path) {
  platform::RemoveFile(UnfinishedSavePath(path));
}

ContactFileSystem::CopyResult Win32ContactFileSystem::CopyIfAbsent(const std::string& from, const std::string& to,
                                                                   std::string& error) {
  if (platform::CopyFileIfAbsent(from, to)) return CopyResult::kCopied;
  const DWORD code = GetLastError();
  if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) return CopyResult::kTargetExists;
  error = SystemErrorText(code);
  return CopyResult::kFailed;
}

bool Win32ContactFileSystem::CreateEmptyIfMissing(const std::string& path, std::string& error) {
  if (platform::PathExists(path)) return true;
  const ScopedHandle file = platform::OpenFile(path, GENERIC_WRITE, 0, CREATE_NEW);
  if (!file) {
    // Someone else may have made it in the meantime; that is just as good.
    if (GetLastError() == ERROR_FILE_EXISTS) return true;
    return Fail(error);
  }
  return true;
}

}  // namespace zentalo::addressbook
