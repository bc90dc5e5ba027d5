#include "platform/file_system.h"

#include <vector>

#include "platform/text_edge.h"

namespace zentalo::platform {

bool AppendToFile(const std::string& path, std::string_view bytes, bool emptyFirst) {
  const ScopedHandle file = OpenFile(path, emptyFirst ? GENERIC_WRITE : FILE_APPEND_DATA,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, emptyFirst ? CREATE_ALWAYS : OPEN_ALWAYS);
  return file && WriteAll(file.get(), bytes);
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = bytes.size() < 0x40000000 ? static_cast<DWORD>(bytes.size()) : 0x40000000;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

ScopedHandle OpenFile(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  return ScopedHandle(CreateFileW(Widen(path).c_str(), access, share, nullptr, disposition, flags, nullptr));
}

DWORD ReplaceFileContents(const std::string& path, const std::string& temporary, std::string_view bytes) {
  const std::wstring temporaryPath = Widen(temporary);
  ScopedHandle file(
      CreateFileW(temporaryPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return GetLastError();
  const bool written = WriteAll(file.get(), bytes) && FlushFileBuffers(file.get());
  DWORD error = written ? ERROR_SUCCESS : GetLastError();
  if (!written && error == ERROR_SUCCESS) error = ERROR_WRITE_FAULT;  // a write that took nothing
  file.reset();  // closed before it is moved into place
  if (written &&
      !MoveFileExW(temporaryPath.c_str(), Widen(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = GetLastError();
  }
  if (error != ERROR_SUCCESS) {
    DeleteFileW(temporaryPath.c_str());
    SetLastError(error);
  }
  return error;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  const ScopedHandle file =
      OpenFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
  if (!file) return std::nullopt;
  std::string bytes;
  char chunk[4096];
  DWORD read = 0;
  do {
    if (!ReadFile(file.get(), chunk, sizeof chunk, &read, nullptr)) return std::nullopt;
    bytes.append(chunk, read);
  } while (read > 0);
  return bytes;
}

bool RemoveFile(const std::string& path) { return DeleteFileW(Widen(path).c_str()) != FALSE; }

bool CopyFileIfAbsent(const std::string& from, const std::string& to) {
  return CopyFileW(Widen(from).c_str(), Widen(to).c_str(), TRUE) != FALSE;
}

bool PathExists(const std::string& path) { return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

std::optional<std::uint64_t> FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::string ModuleFilePath(HMODULE module) {
  // Grow the buffer until the path fits; MAX_PATH is not a real limit.
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::string();
    if (length < buffer.size() || buffer.size() >= 32768) return Narrow(std::wstring_view(buffer.data(), length));
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace zentalo::platform
