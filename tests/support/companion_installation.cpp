#include "tests/support/companion_installation.h"

#include "common/win/command_channel.h"
#include "tests/support/deliverables.h"
#include "tests/support/wait.h"

namespace zentalo::testing {
namespace {

constexpr char kCompanion[] = "ZentaloPlugin.exe";

}  // namespace

CompanionInstallation::CompanionInstallation(AddressBook addressBook)
    : log_(folder_.path() + "ZentaloPlugin$Logfile.log") {
  switch (addressBook) {
    case AddressBook::kNone:
      prepared_ = CopyDeliverables(folder_.path(), {kCompanion});
      break;
    case AddressBook::kReal:
      prepared_ = CopyDeliverables(folder_.path(), {kCompanion, "Zentalo.exe"});
      break;
    case AddressBook::kStandIn:
      prepared_ = CopyDeliverables(folder_.path(), {kCompanion}) &&
                  CopyFileTo(BinaryFolder() + "address_book_standin.exe", File("Zentalo.exe"));
      break;
  }
}

CompanionInstallation::~CompanionInstallation() {
  if (process_.IsRunning()) {
    if (HWND window = FindCallStatusWindow()) PostMessageA(window, WM_CLOSE, 0, 0);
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
  return StartWithArguments("/simtelephone \"" + DeviceFile() + "\"" + moreArguments);
}

bool CompanionInstallation::StartWithArguments(const std::string& arguments, ChildProcess::Simulation simulation) {
  return prepared_ && process_.Start(File(kCompanion), arguments, std::string(), simulation);
}

bool CompanionInstallation::Unplug() const { return DeleteFileA(DeviceFile().c_str()) != FALSE; }

bool CompanionInstallation::Close() {
  PostMessageA(FindCallStatusWindow(), WM_CLOSE, 0, 0);
  return process_.WaitForExit(15000);
}

}  // namespace zentalo::testing
