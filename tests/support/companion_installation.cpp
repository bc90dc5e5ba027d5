/*
 * Sets up a folder with the chosen programs and drives the companion in it. The constructor's
 * copies decide prepared_, without which nothing is started. Closing goes through the companion's
 * call status window, and ChildProcess tells whether it ended.
 */
#include "tests/support/companion_installation.h"

#include "common/win/command_channel.h"
#include "tests/support/deliverables.h"
#include "tests/support/unicode_text.h"
#include "tests/support/wait.h"

namespace zentalo::testing {
namespace {

constexpr char kCompanion[] = "ZentaloPlugin.exe";

}  // namespace

// path_ must end in a backslash because File() simply appends the name. The members are built in
// declaration order: folder_, then path_, then log_, each from the one before.
CompanionInstallation::CompanionInstallation(AddressBook addressBook, const std::string& folderName)
    : path_(folderName.empty() ? folder_.path() : folder_.path() + folderName + "\\"),
      log_(path_ + "ZentaloPlugin$Logfile.log") {
  // Returning here leaves prepared_ false, so a later start fails too.
  if (!folderName.empty() && !CreateDirectoryW(WideOf(path_).c_str(), nullptr)) return;
  switch (addressBook) {
    case AddressBook::kNone:
      prepared_ = CopyDeliverables(path_, {kCompanion});
      break;
    case AddressBook::kReal:
      prepared_ = CopyDeliverables(path_, {kCompanion, "Zentalo.exe"});
      break;
    case AddressBook::kStandIn:
      prepared_ = CopyDeliverables(path_, {kCompanion}) &&
                  CopyFileTo(BinaryFolder() + "address_book_standin.exe", File("Zentalo.exe"));
      break;
  }
}

CompanionInstallation::~CompanionInstallation() {
  if (process_.IsRunning()) {
    if (HWND window = FindCallStatusWindow()) PostMessageA(window, WM_CLOSE, 0, 0);
    // A companion that ignores the close for 10 seconds is killed.
    if (!process_.WaitForExit(10000)) process_.Terminate();
  }
  // The address book (or its stand-in) ends by itself once the companion
  // has gone.
  WaitUntil([] { return FindAddressBookWindow() == nullptr; });
}

bool CompanionInstallation::Put(const std::string& name, const std::string& bytes) const {
  return WriteFileBytes(File(name), bytes);
}

bool CompanionInstallation::Start(const std::string& moreArguments) {
  // Extra arguments follow the closing quote directly, so they must begin with a space, as in "
  // /failhook".
  return StartWithArguments("/simtelephone \"" + DeviceFile() + "\"" + moreArguments);
}

bool CompanionInstallation::StartWithArguments(const std::string& arguments, ChildProcess::Simulation simulation) {
  return prepared_ && process_.Start(File(kCompanion), arguments, std::string(), simulation);
}

bool CompanionInstallation::Unplug() const { return DeleteFileW(WideOf(DeviceFile()).c_str()) != FALSE; }

bool CompanionInstallation::Close() {
  PostMessageA(FindCallStatusWindow(), WM_CLOSE, 0, 0);
  // False as well when no companion was ever started.
  return process_.WaitForExit(15000);
}

}  // namespace zentalo::testing
