#pragma once

#include <string>

namespace zentalo::settings {

// Reads a key of the program-wide settings file in `programFolder` (with its
// trailing backslash); the default when the file or the key is missing.
std::string ReadProgramSetting(const std::string& programFolder, const char* section,
                               const char* key, const std::string& fallback);
int ReadProgramSettingInt(const std::string& programFolder, const char* section,
                          const char* key, int fallback);

}  // namespace zentalo::settings
