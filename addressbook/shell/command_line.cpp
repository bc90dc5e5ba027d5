#include "addressbook/shell/command_line.h"

#include "common/command_text.h"
#include "common/release.h"

namespace zentalo::addressbook {

std::string ReleaseToken() { return std::string("/release") + zentalo::kRelease; }

StartupArguments ParseStartupArguments(std::string_view argumentText) {
  StartupArguments result;
  result.hasUserIdToken = argumentText.find(kUserIdToken) != std::string_view::npos;
  result.hasReleaseToken = argumentText.find(ReleaseToken()) != std::string_view::npos;
  if (result.hasUserIdToken && result.hasReleaseToken) {
    // Only blanks go: tabs, quotes and any other word stay in the id.
    std::string id = zentalo::RemoveEvery(argumentText, kUserIdToken);
    id = zentalo::RemoveEvery(id, ReleaseToken());
    result.userId = zentalo::RemoveEvery(id, " ");
  }
  return result;
}

std::string ContactFilePathFor(const std::string& programFolder, const std::string& userId) {
  return programFolder + "Contacts" + "$" + userId + ".dat";
}

std::string SettingsFilePathFor(const std::string& programFolder, const std::string& userId) {
  return programFolder + "ZentaloPlugin" + "$" + userId + ".ini";
}

// Two parts joined by one blank; the first ends in a blank of its own.
std::string StartupLogLine() { return std::string("Zentalo: ") + " " + zentalo::kRelease; }

std::string ContactsLoadedLogLine(const std::string& contactFilePath) {
  return std::string("ContactsLoaded: ") + " " + contactFilePath;
}

}  // namespace zentalo::addressbook
