/*
 * Turns a lookup command's text into log lines and a loopback UDP datagram. Handle passes itself
 * to LookUpCallerName as the actions object, so results come back through Log and Announce. The
 * number index lives on between calls, while the port is read anew for each announcement.
 */
#include "addressbook/shell/win/caller_lookup_command.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include "common/program_settings_keys.h"
#include "common/win/program_settings.h"

namespace zentalo::addressbook {

bool CallerLookupCommand::Handle(const std::string& text, const AddressDoc& document) {
  // Other commands leave here, before any settings are read.
  if (!IsLookupCallerNameCommand(text)) return false;
  // Read at every call, so that a changed setting counts from the next one.
  index_.SetHome(zentalo::settings::ReadHomeLine(programFolder_));
  LookUpCallerName(text, document.contacts(), document.codePage(), index_, *this);
  return true;
}

void CallerLookupCommand::Log(const std::string& line) { companion_.Log(line); }

void CallerLookupCommand::Announce(const CallerNameDatagram& datagram) {
  SendCallerNameDatagram(datagram, CallerNamePort(programFolder_), companion_);
}

int CallerNamePort(const std::string& programFolder) {
  const int port = zentalo::settings::ReadProgramSettingInt(programFolder, zentalo::settings::kAddressBookSection,
                                                  zentalo::settings::kCallerNamePortKey,
                                                  zentalo::settings::kDefaultCallerNamePort);
  // A stored 70000 gives the default; unchecked, the later cast to u_short would wrap it to 4464.
  return port >= 1 && port <= 65535 ? port : zentalo::settings::kDefaultCallerNamePort;
}

void SendCallerNameDatagram(const CallerNameDatagram& datagram, int port,
                            zentalo::addressbook::CompanionPeer& companion) {
  WSADATA data;
  const int started = WSAStartup(MAKEWORD(2, 2), &data);
  // WSAStartup returns its error code itself, since WSAGetLastError can't be used before it
  // succeeds; a failed start needs no WSACleanup.
  if (started != 0) {
    companion.Log(SocketStartFailLogLine(started));
    return;
  }
  const SOCKET sock = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (sock == INVALID_SOCKET) {
    companion.Log(SocketOpenFailLogLine(WSAGetLastError()));
  } else {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<u_short>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sendto(sock, datagram.data(), static_cast<int>(datagram.size()), 0, reinterpret_cast<const sockaddr*>(&to),
           sizeof to);
    closesocket(sock);
  }
  // Balances the successful WSAStartup on both paths, with or without a socket.
  WSACleanup();
}

}  // namespace zentalo::addressbook
