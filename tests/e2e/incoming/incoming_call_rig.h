#pragma once

#include <winsock2.h>
#include <windows.h>

#include <string>
#include <vector>

#include "addressbook/store/person.h"
#include "common/no_copy.h"
#include "tests/support/companion_installation.h"
#include "tests/support/companion_log_reader.h"
#include "tests/support/simulated_softphone.h"
#include "tests/support/test_files.h"

// The whole system for incoming calls: the simulated softphone, the real
// companion with a simulated telephone, the real address book with a
// contact file of the test's choice, and a UDP socket on a loopback port
// that the settings file names as the caller-name port.
namespace zentalo::testing {

using addressbook::Person;

// A UDP socket bound to 127.0.0.1 on a port the system chose.
class LoopbackReceiver : NoCopy {
 public:
  LoopbackReceiver();
  ~LoopbackReceiver();
  int port() const { return port_; }
  // One datagram, whole, or false when none came within the time.
  bool Receive(std::string& bytes, int timeoutMs);
  // Drops whatever has arrived.
  void Drain();

 private:
  SOCKET socket_ = INVALID_SOCKET;
  int port_ = 0;
};

class IncomingCallRig {
 public:
  // The serial the simulated telephone reports, and the user id the
  // address book receives for it (digits scrambled).
  static constexpr const char* kSerial = CompanionInstallation::kSerial;
  static constexpr const char* kScrambledUserId = CompanionInstallation::kScrambledUserId;

  // `balloon` is the [Companion] CallerNameBalloon setting.
  IncomingCallRig(const std::vector<Person>& contacts, bool balloon);

  // Starts the softphone and the companion; true once the softphone is hooked.
  bool Start();
  // Plugs the telephone; true once the address book has loaded the contacts.
  bool Plug();

  // The caller pop-up (an empty name shows the number alone), and its end.
  static bool Ring(const std::string& name, const std::string& number);
  static bool HangUp();

  // Has the companion log "probe" and returns that line's state line, read
  // back from the call status window: the companion's state right now.
  static std::string ProbeState();
  // The companion's record of the last caller balloon it showed: its title,
  // a line feed and its text; empty when none.
  static std::string BalloonRecord();

  const CompanionLogReader& log() const { return installation_.log(); }
  LoopbackReceiver& receiver() { return receiver_; }
  std::string File(const std::string& name) const { return installation_.File(name); }

 private:
  LoopbackReceiver receiver_;
  // The softphone quits after the companion has closed.
  SimulatedSoftphone softphone_;
  CompanionInstallation installation_;
  bool prepared_ = false;
};

}  // namespace zentalo::testing
