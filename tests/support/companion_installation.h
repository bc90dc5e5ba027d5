#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/companion_log_reader.h"
#include "tests/support/test_files.h"

// The real ZentaloPlugin.exe in a fresh folder of its own, where its log, its
// settings and the simulated telephone's device file land: what every
// end-to-end test and window benchmark of the companion starts from.
namespace zentalo::testing {

class CompanionInstallation {
 public:
  // What stands beside the companion as Zentalo.exe.
  enum class AddressBook {
    kNone,      // the companion waits in vain for an address book's window
    kReal,      // the real address book
    kStandIn,   // tests/e2e/companion's stand-in, which records what it gets
  };
  // The serial the simulated telephone reports by default, and the user id
  // the companion makes of it (its digits scrambled).
  static constexpr char kSerial[] = "ab12345678";
  static constexpr char kScrambledUserId[] = "ab39058146";

  // `folderName`: installed in a folder of that name inside the fresh one
  // (a user's profile named in any script); empty: in the fresh one itself.
  explicit CompanionInstallation(AddressBook addressBook = AddressBook::kNone,
                                 const std::string& folderName = std::string());
  CompanionInstallation(const CompanionInstallation&) = delete;
  CompanionInstallation& operator=(const CompanionInstallation&) = delete;
  // Closes the companion as the system would (or ends it when it does not
  // go), then waits until no address book is left.
  ~CompanionInstallation();

  // False when a program could not be copied or a file not written.
  bool prepared() const { return prepared_; }
  std::string File(const std::string& name) const { return path_ + name; }
  std::string DeviceFile() const { return File("devices.txt"); }
  std::string UserContactFile() const { return File(std::string("Contacts$") + kScrambledUserId + ".dat"); }

  // Writes the file beside the programs (contacts, Zentalo.ini, ...).
  bool Put(const std::string& name, const std::string& bytes) const;

  // Starts the companion with the simulated telephone and `moreArguments`
  // after it; the device file may not exist yet (nothing plugged in).
  bool Start(const std::string& moreArguments = std::string());
  // Starts it with exactly these arguments (the real device backend).
  bool StartWithArguments(const std::string& arguments,
                          ChildProcess::Simulation simulation = ChildProcess::Simulation::kAllowed);

  // The simulated telephone: a device file of `devices` lines, the usual
  // telephone with `serial`, or none at all.
  bool PlugDevices(const std::string& devices) const { return Put("devices.txt", devices); }
  bool Plug(const std::string& serial = kSerial) const { return PlugDevices("hid 06e6 c200 33 " + serial + "\n"); }
  bool Unplug() const;

  // Posts WM_CLOSE to the call status window; true when the companion ended
  // within 15 seconds.
  bool Close();

  const CompanionLogReader& log() const { return log_; }
  ChildProcess& process() { return process_; }

 private:
  TempFolder folder_;
  std::string path_;
  CompanionLogReader log_;
  ChildProcess process_;
  bool prepared_ = false;
};

}  // namespace zentalo::testing
