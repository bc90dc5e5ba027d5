#include "companion/app/win/system_info.h"

#include <windows.h>

#include "companion/app/softphone_version.h"
#include "platform/scoped_handle.h"

namespace zentalo::companion {

std::string WindowsVersionText() {
  OSVERSIONINFOEXA extended{};
  extended.dwOSVersionInfoSize = sizeof extended;
  OSVERSIONINFOA& basic = reinterpret_cast<OSVERSIONINFOA&>(extended);
  if (!GetVersionExA(&basic)) {
    // Older systems know only the basic record.
    basic.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    if (!GetVersionExA(&basic)) return std::string();
  }
  return std::to_string(basic.dwMajorVersion) + "." + std::to_string(basic.dwMinorVersion);
}

LocalTime ReadLocalTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  LocalTime time;
  time.year = now.wYear;
  time.month = now.wMonth;
  time.day = now.wDay;
  time.hour = now.wHour;
  time.minute = now.wMinute;
  time.second = now.wSecond;
  time.millisecond = now.wMilliseconds;
  return time;
}

bool ReadSoftphoneVersion(std::string* version) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSoftphoneRegistryKey, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) {
    return false;
  }
  const platform::ScopedRegKey key(opened);
  char buffer[kSoftphoneVersionBufferSize] = {};
  DWORD type = 0;
  DWORD size = sizeof buffer;
  const LONG status = RegQueryValueExA(key.get(), kSoftphoneRegistryValue, nullptr, &type,
                                       reinterpret_cast<BYTE*>(buffer), &size);
  // ERROR_MORE_DATA (too long for the buffer) counts as unreadable.
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  *version = SoftphoneVersionFromValue(buffer, size);
  return true;
}

}  // namespace zentalo::companion
