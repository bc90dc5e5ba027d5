#pragma once

#include <string>

#include "common/phone/phone_regions.h"

namespace zentalo::settings {

// Reads a key of the program-wide settings file in `programFolder` (with its
// trailing backslash); the default when the file or the key is missing.
std::string ReadProgramSetting(const std::string& programFolder, const char* section,
                               const char* key, const std::string& fallback);
int ReadProgramSettingInt(const std::string& programFolder, const char* section,
                          const char* key, int fallback);

// The home line's country of [Phone] HomeCountry; the United States when
// the key is missing or names no country.
const phone::PhoneRegion& ReadHomeLine(const std::string& programFolder);

}  // namespace zentalo::settings
