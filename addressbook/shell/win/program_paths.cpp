#include "addressbook/shell/win/program_paths.h"

#include "addressbook/shell/command_line.h"
#include "addressbook/shell/win/address_app.h"
#include "common/program_folder.h"
#include "platform/application.h"

std::string GetProgramFolder() {
  // The whole path, however long: a cut path would name the wrong folder.
  return zentalo::FolderOfPath(zentalo::platform::Application::ModulePath());
}

std::string GetContactFilePath() { return ContactFilePathFor(GetProgramFolder(), TheApp().userId()); }

std::string GetSettingsFilePath() { return SettingsFilePathFor(GetProgramFolder(), TheApp().userId()); }
