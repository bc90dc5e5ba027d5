#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

// Registry keys and string values by 8-bit names, through the wide calls.
// `key` is a path below `root`; an empty value name is the key's default
// value.
namespace zentalo::platform {

// Creates the key when missing and sets one REG_SZ value.
bool WriteRegistryString(HKEY root, const std::string& key, const std::string& name, const std::string& value);

enum class RegistryStringTypes { kPlain, kPlainOrExpandable };

// A string value up to its first NUL (a REG_EXPAND_SZ one unexpanded, when
// `types` allows it); nothing when the key or value is missing, of another
// type, or longer than `maxLength` characters.
std::optional<std::string> ReadRegistryString(HKEY root, const std::string& key, const std::string& name,
                                              std::size_t maxLength,
                                              RegistryStringTypes types = RegistryStringTypes::kPlain);

// Each is true when what it removes is gone, also when it never was.
// The key with everything below it.
bool DeleteRegistryTree(HKEY root, const std::string& key);
// The key only when nothing is below it.
bool DeleteRegistryKey(HKEY root, const std::string& key);
bool DeleteRegistryValue(HKEY root, const std::string& key, const std::string& name);

}  // namespace zentalo::platform
