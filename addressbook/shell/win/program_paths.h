#pragma once

#include <string>

namespace zentalo::addressbook {

// The running program's folder with its trailing backslash; empty when its
// path holds no backslash.
std::string GetProgramFolder();
// The user's contact file and settings file beside the program.
std::string GetContactFilePath(const std::string& userId);
std::string GetSettingsFilePath(const std::string& userId);

}  // namespace zentalo::addressbook
