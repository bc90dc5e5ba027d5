#include "addressbook/store/win/contact_file_system_win32.h"

#include "common/program_folder.h"
#include "platform/scoped_handle.h"

namespace zentalo::addressbook {

using zentalo::platform::ScopedHandle;
using zentalo::platform::SystemErrorText;

namespace {

bool Fail(std::string& error) {
  error = SystemErrorText(GetLastError());
  return false;
}

bool WriteAll(HANDLE file, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t chunk = bytes.size() - done < 0x40000000 ? bytes.size() - done : 0x40000000;
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, static_cast<DWORD>(chunk), &written, nullptr) || written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

}  // namespace

bool Win32ContactFileSystem::ReadWhole(const std::string& path, std::string& bytes, std::string& error) {
  const ScopedHandle owner(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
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
  const std::string temporary = UnfinishedSavePath(path);
  ScopedHandle file(
      CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return Fail(error);
  const bool written = WriteAll(file.get(), bytes) && FlushFileBuffers(file.get());
  const DWORD writeError = GetLastError();
  file.reset();  // closed before it is moved into place
  if (!written ||
      !MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = SystemErrorText(written ? GetLastError() : writeError);
    DeleteFileA(temporary.c_str());
    return false;
  }
  return true;
}

void Win32ContactFileSystem::DiscardUnfinishedSave(const std::string& path) {
  DeleteFileA(UnfinishedSavePath(path).c_str());
}

ContactFileSystem::CopyResult Win32ContactFileSystem::CopyIfAbsent(const std::string& from, const std::string& to,
                                                                   std::string& error) {
  if (CopyFileA(from.c_str(), to.c_str(), TRUE)) return CopyResult::kCopied;
  const DWORD code = GetLastError();
  if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) return CopyResult::kTargetExists;
  error = SystemErrorText(code);
  return CopyResult::kFailed;
}

bool Win32ContactFileSystem::CreateEmptyIfMissing(const std::string& path, std::string& error) {
  if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  const ScopedHandle file(
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    // Someone else may have made it in the meantime; that is just as good.
    if (GetLastError() == ERROR_FILE_EXISTS) return true;
    return Fail(error);
  }
  return true;
}

}  // namespace zentalo::addressbook
