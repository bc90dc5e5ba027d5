#include "tests/support/test_files.h"

#include <windows.h>

#include <sstream>

#include "platform/application.h"
#include "platform/scoped_handle.h"
#include "tests/support/unicode_text.h"

namespace zentalo::testing {
namespace {

void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(WideOf(folder + "*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = Utf8Of(data.cFileName);
      if (name == "." || name == "..") continue;
      const std::string full = folder + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(full + "\\");
      } else {
        SetFileAttributesW(WideOf(full).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(WideOf(full).c_str());
      }
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  RemoveDirectoryW(WideOf(folder).c_str());
}

}  // namespace

std::string BinaryFolder() {
  const std::string path = platform::Application::ModulePath();
  return path.substr(0, path.find_last_of('\\') + 1);
}

TempFolder::TempFolder() {
  wchar_t wideBase[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH, wideBase);
  const std::string base = Utf8Of(wideBase);
  static unsigned counter = 0;
  for (;;) {
    std::ostringstream name;
    name << base << "zentalo-test-" << GetCurrentProcessId() << "-" << ++counter << "\\";
    if (CreateDirectoryW(WideOf(name.str()).c_str(), nullptr)) {
      path_ = name.str();
      return;
    }
  }
}

TempFolder::~TempFolder() { RemoveTree(path_); }

bool FileExists(const std::string& path) {
  return GetFileAttributesW(WideOf(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadFileBytes(const std::string& path) {
  const platform::ScopedHandle file(CreateFileW(WideOf(path).c_str(), GENERIC_READ,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string bytes;
  if (!file) return bytes;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  return bytes;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  const platform::ScopedHandle file(CreateFileW(WideOf(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  return file && (bytes.empty() || (WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                                              nullptr) &&
                                    written == bytes.size()));
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFileBytes(path));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool CopyFileTo(const std::string& from, const std::string& to) {
  return CopyFileW(WideOf(from).c_str(), WideOf(to).c_str(), FALSE) != 0;
}

}  // namespace zentalo::testing
