#include "common/win/program_settings.h"

#include <windows.h>

#include <vector>

#include "common/program_settings_keys.h"

namespace zentalo::settings {
namespace {

std::string SettingsPath(const std::string& programFolder) {
  // A bare file name would send the profile functions to the Windows folder.
  std::string folder = programFolder.empty() ? std::string(".\\") : programFolder;
  return folder + kFileName;
}

}  // namespace

std::string ReadProgramSetting(const std::string& programFolder, const char* section,
                               const char* key, const std::string& fallback) {
  std::vector<char> value(2048);
  GetPrivateProfileStringA(section, key, fallback.c_str(), value.data(),
                           static_cast<DWORD>(value.size()), SettingsPath(programFolder).c_str());
  return std::string(value.data());
}

int ReadProgramSettingInt(const std::string& programFolder, const char* section,
                          const char* key, int fallback) {
  return static_cast<int>(GetPrivateProfileIntA(section, key, fallback,
                                                SettingsPath(programFolder).c_str()));
}

}  // namespace zentalo::settings
