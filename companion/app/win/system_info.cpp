#include "companion/app/win/system_info.h"

#include <windows.h>

#include <optional>

#include "companion/app/softphone_version.h"
#include "platform/registry.h"

namespace zentalo::companion {

std::string WindowsVersionText() {
  OSVERSIONINFOEXW extended{};
  extended.dwOSVersionInfoSize = sizeof extended;
  OSVERSIONINFOW& basic = reinterpret_cast<OSVERSIONINFOW&>(extended);
  if (!GetVersionExW(&basic)) {
    // Older systems know only the basic record.
    basic.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
    if (!GetVersionExW(&basic)) return std::string();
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
  // A value too long for the buffer counts as unreadable.
  const std::optional<std::string> value =
      platform::ReadRegistryString(HKEY_CURRENT_USER, kSoftphoneRegistryKey, kSoftphoneRegistryValue,
                                   kSoftphoneVersionBufferSize - 1, platform::RegistryStringTypes::kPlainOrExpandable);
  if (!value) return false;
  *version = SoftphoneVersionFromValue(value->data(), value->size());
  return true;
}

}  // namespace zentalo::companion
