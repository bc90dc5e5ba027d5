/*
 * Reads single values from the settings file in a program's folder, building the path anew on each
 * call and leaving the lookup and the fallback to the platform's profile functions.
 */
#include "common/win/program_settings.h"

#include "common/program_settings_keys.h"
#include "platform/private_profile.h"

namespace zentalo::settings {
namespace {

std::string SettingsPath(const std::string& programFolder) {
  // A bare file name would send the profile functions to the Windows folder.
  std::string folder = programFolder.empty() ? std::string(".\\") : programFolder;
  // Joined without a separator, hence the trailing backslash callers must supply.
  return folder + kFileName;
}

}  // namespace

std::string ReadProgramSetting(const std::string& programFolder, const char* section,
                               const char* key, const std::string& fallback) {
  return platform::ReadProfileValue(SettingsPath(programFolder), section, key, fallback);
}

int ReadProgramSettingInt(const std::string& programFolder, const char* section,
                          const char* key, int fallback) {
  return platform::ReadProfileInt(SettingsPath(programFolder), section, key, fallback);
}

const phone::PhoneRegion& ReadHomeLine(const std::string& programFolder) {
  // A missing key becomes the default country here; HomeRegionFor turns the resulting text into a
  // region.
  return phone::HomeRegionFor(ReadProgramSetting(programFolder, kPhoneSection, kHomeCountryKey, kDefaultHomeCountry));
}

}  // namespace zentalo::settings
