#pragma once

#include <string>
#include <string_view>

namespace zentalo::addressbook {

// What the address book makes of the argument text the companion starts it
// with: "/release2.01 /userid <id>". Tokens are case-sensitive substrings
// found anywhere in the text.
struct StartupArguments {
  bool hasUserIdToken = false;
  bool hasReleaseToken = false;
  // Empty when either token is missing.
  std::string userId;
};

inline constexpr char kUserIdToken[] = "/userid";
// "/release" directly followed by the release number.
std::string ReleaseToken();

StartupArguments ParseStartupArguments(std::string_view argumentText);

// The per-user files beside the program. `programFolder` ends with its
// backslash or is empty (bare file names then).
std::string ContactFilePathFor(const std::string& programFolder, const std::string& userId);
std::string SettingsFilePathFor(const std::string& programFolder, const std::string& userId);

// The log lines of start-up.
std::string StartupLogLine();                            // "Zentalo:  2.01"
std::string ContactsLoadedLogLine(const std::string& contactFilePath);
inline constexpr char kUserIdMissingLogLine[] = "Error - Zentalo.exe userid missing";
inline constexpr char kWrongReleaseLogLine[] = "Error - wrong Zentalo.exe release number";
inline constexpr char kWrongReleaseMessage[] =
    "Fatal error: wrong Zentalo.exe release number. To correct re-install ZentaloPlugin.";
inline constexpr char kWrongReleaseCaption[] = "ZentaloPlugin";

}  // namespace zentalo::addressbook
