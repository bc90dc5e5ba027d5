/*
 * Builds the incoming-call test system and drives it from outside. The constructor writes the
 * contact and settings files around the port the receiver obtained, and Start and then Plug bring
 * the programs up, each waiting for log lines as proof. After that, Ring and HangUp send commands
 * to the simulator, while ProbeState and BalloonRecord read text back from controls of the call
 * status window.
 */
#include "tests/e2e/incoming/incoming_call_rig.h"

#include <ws2tcpip.h>

#include "addressbook/store/contact_file.h"
#include "common/win/command_channel.h"
#include "tests/support/unicode_text.h"
#include "tests/support/wait.h"
#include "tools/softphone-sim/sim_control.h"

namespace zentalo::testing {
namespace {

using namespace zentalo::addressbook;

constexpr int kStateLineControl = 1007;
constexpr int kBalloonRecordControl = 1008;

// Read through the wide message, as a screen reader does: a name in any
// script comes back whole.
std::string DialogItemText(HWND dialog, int id) {
  // A window that is not found reads as empty text, so polling callers can simply try again.
  const HWND item = dialog != nullptr ? GetDlgItem(dialog, id) : nullptr;
  return item != nullptr ? WindowTextOf(item) : std::string();
}

}  // namespace

// Any failure leaves port_ at 0, which the rig's constructor takes as not prepared.
LoopbackReceiver::LoopbackReceiver() {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
  socket_ = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (socket_ == INVALID_SOCKET) return;
  // The zeroed port asks the system for a free one; getsockname then tells which it chose.
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof at;
  if (bind(socket_, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
      getsockname(socket_, reinterpret_cast<sockaddr*>(&at), &size) == 0) {
    port_ = ntohs(at.sin_port);
  }
}

LoopbackReceiver::~LoopbackReceiver() {
  if (socket_ != INVALID_SOCKET) closesocket(socket_);
  WSACleanup();
}

bool LoopbackReceiver::Receive(std::string& bytes, int timeoutMs) {
  if (socket_ == INVALID_SOCKET) return false;
  fd_set ready;
  FD_ZERO(&ready);
  FD_SET(socket_, &ready);
  // Splits milliseconds into seconds and microseconds: 1500 becomes 1 and 500000.
  timeval wait{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  if (select(0, &ready, nullptr, nullptr, &wait) != 1) return false;
  char buffer[1024];
  const int got = recv(socket_, buffer, sizeof buffer, 0);
  // An empty datagram (0 bytes) still counts as received; one larger than the buffer makes recv
  // fail.
  if (got < 0) return false;
  bytes.assign(buffer, static_cast<std::size_t>(got));
  return true;
}

// A zero timeout makes select poll, so the loop ends as soon as nothing is waiting.
void LoopbackReceiver::Drain() {
  std::string ignored;
  while (Receive(ignored, 0)) {
  }
}

IncomingCallRig::IncomingCallRig(const std::vector<Person>& contacts, bool balloon)
    : installation_(CompanionInstallation::AddressBook::kReal) {
  std::string file;
  const std::string settings = "[AddressBook]\r\nCallerNamePort=" + std::to_string(receiver_.port()) +
                               "\r\n[Companion]\r\nCallerNameBalloon=" + (balloon ? "1" : "0") + "\r\n";
  // Stops at the first failure; Start then returns false without launching anything.
  prepared_ = receiver_.port() != 0 && installation_.prepared() && WriteContactFile(contacts, file) &&
              installation_.Put(std::string("Contacts$") + kScrambledUserId + ".dat", file) &&
              installation_.Put("Zentalo.ini", settings);
}

bool IncomingCallRig::Start() { return prepared_ && softphone_.Start() && installation_.Start() && log().WaitForCount("Hok"); }

bool IncomingCallRig::Plug() {
  return installation_.Plug(kSerial) && log().WaitForCount("ContactsLoaded:  " + installation_.UserContactFile()) &&
         WaitUntil([] { return FindAddressBookWindow() != nullptr; });
}

bool IncomingCallRig::Ring(const std::string& name, const std::string& number) {
  return sim::SendSimCommand({"ring", name, number});
}

bool IncomingCallRig::HangUp() { return sim::SendSimCommand({"hangup"}); }

std::string IncomingCallRig::ProbeState() {
  const HWND callStatus = FindCallStatusWindow();
  // Sent before the read, since the control's text is to reflect this probe.
  SendCommand(callStatus, "LOGDATA probe");
  return DialogItemText(callStatus, kStateLineControl);
}

std::string IncomingCallRig::BalloonRecord() { return DialogItemText(FindCallStatusWindow(), kBalloonRecordControl); }

}  // namespace zentalo::testing
