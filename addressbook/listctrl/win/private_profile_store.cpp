#include "addressbook/listctrl/win/private_profile_store.h"

#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace zentalo::addressbook {

namespace {

// Two defaults no value can equal both of: a key is missing only when each
// call hands back its own default.
constexpr char kMissingA[] = "\x01zentalo-missing-a\x01";
constexpr char kMissingB[] = "\x02zentalo-missing-b\x02";

// The value with `fallback` for a missing key, the buffer grown until the
// whole value fits or the profile functions' own limit is reached.
std::string ReadWithDefault(const std::string& path, const std::string& section, const std::string& key,
                            const char* fallback) {
  constexpr std::size_t kLargest = PrivateProfileStore::kMaxValueLength + 1;
  std::vector<char> buffer;
  std::size_t size = 256;
  for (;;) {
    buffer.resize(size);
    const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback, buffer.data(),
                                                  static_cast<DWORD>(size), path.c_str());
    // A value that filled the buffer may have been cut: read it again in
    // a larger one.
    if (length + 1 < size || size == kLargest) {
      return std::string(buffer.data(), std::min<std::size_t>(length, size - 1));
    }
    size = std::min(size * 2, kLargest);
  }
}

}  // namespace

PrivateProfileStore::PrivateProfileStore(std::string iniPath) : path_(std::move(iniPath)) {}

bool PrivateProfileStore::Read(const std::string& section, const std::string& key, std::string& value) const {
  std::string text = ReadWithDefault(path_, section, key, kMissingA);
  if (text == kMissingA && ReadWithDefault(path_, section, key, kMissingB) == kMissingB) return false;
  value = std::move(text);
  return true;
}

void PrivateProfileStore::Write(const std::string& section, const std::string& key, const std::string& value) {
  WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path_.c_str());
}

}  // namespace zentalo::addressbook
