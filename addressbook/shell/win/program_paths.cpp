#include "addressbook/shell/win/program_paths.h"

#include "addressbook/shell/command_line.h"
#include "common/program_folder.h"
#include "platform/application.h"

namespace zentalo::addressbook {

std::string GetProgramFolder() {
  // The whole path, however long: a cut path would name the wrong folder.
  return zentalo::FolderOfPath(zentalo::platform::Application::ModulePath());
}

std::string GetContactFilePath(const std::string& userId) { return ContactFilePathFor(GetProgramFolder(), userId); }

std::string GetSettingsFilePath(const std::string& userId) { return SettingsFilePathFor(GetProgramFolder(), userId); }

}  // namespace zentalo::addressbook
