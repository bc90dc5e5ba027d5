#pragma once

#include <cstddef>
#include <string>

// Private-profile (INI) files by 8-bit paths, sections, keys and values,
// through the wide profile functions; a file they create is written in the
// system's code page, as the 8-bit ones write it. `path` should be a full
// path: a bare file name would send them to the Windows folder.
namespace zentalo::platform {

// The profile functions' own limit on a value read.
inline constexpr std::size_t kMaxProfileValueLength = 65534;

// The whole value (up to kMaxProfileValueLength characters), or `fallback`
// when the file, the section or the key is missing.
std::string ReadProfileValue(const std::string& path, const std::string& section, const std::string& key,
                              const std::string& fallback);
int ReadProfileInt(const std::string& path, const std::string& section, const std::string& key, int fallback);
bool WriteProfileValue(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value);

}  // namespace zentalo::platform
