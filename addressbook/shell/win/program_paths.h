#pragma once

#include <string>

// The running program's folder with its trailing backslash; empty when its
// path holds no backslash.
std::string GetProgramFolder();
// The current user's contact file and settings file beside the program.
std::string GetContactFilePath();
std::string GetSettingsFilePath();
