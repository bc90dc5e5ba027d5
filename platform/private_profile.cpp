#include "platform/private_profile.h"

#include <windows.h>

#include <algorithm>

#include "platform/text_edge.h"

namespace zentalo::platform {

std::string ReadProfileValue(const std::string& path, const std::string& section, const std::string& key,
                              const std::string& fallback) {
  constexpr std::size_t kLargest = kMaxProfileValueLength + 1;
  const std::wstring widePath = Widen(path);
  const std::wstring wideSection = Widen(section);
  const std::wstring wideKey = Widen(key);
  const std::wstring wideFallback = Widen(fallback);
  std::wstring buffer;
  std::size_t size = 256;
  for (;;) {
    buffer.assign(size, L'\0');
    const DWORD length = GetPrivateProfileStringW(wideSection.c_str(), wideKey.c_str(), wideFallback.c_str(),
                                                  buffer.data(), static_cast<DWORD>(size), widePath.c_str());
    // A value that filled the buffer may have been cut: read it again in a
    // larger one.
    if (length + 1 < size || size == kLargest) {
      buffer.resize(std::min<std::size_t>(length, size - 1));
      return Narrow(buffer);
    }
    size = std::min(size * 2, kLargest);
  }
}

int ReadProfileInt(const std::string& path, const std::string& section, const std::string& key, int fallback) {
  return static_cast<int>(
      GetPrivateProfileIntW(Widen(section).c_str(), Widen(key).c_str(), fallback, Widen(path).c_str()));
}

bool WriteProfileValue(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value) {
  return WritePrivateProfileStringW(Widen(section).c_str(), Widen(key).c_str(), Widen(value).c_str(),
                                    Widen(path).c_str()) != FALSE;
}

}  // namespace zentalo::platform
