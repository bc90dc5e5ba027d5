#pragma once

#include <string>

#include "addressbook/shell/caller_lookup.h"
#include "addressbook/shell/companion_peer.h"
#include "addressbook/store/address_doc.h"

// LOOKUPCALLERNAME on Win32: the lookup's log lines go to the companion's
// log, and the announcement leaves from a new UDP socket for 127.0.0.1 on
// the port of the program-wide setting [AddressBook] CallerNamePort. The
// address book has one (it has one document); its numbers stay ready
// between calls.
class CCallerLookupCommand : private CallerLookupActions {
 public:
  // `programFolder` (with its trailing backslash) holds the settings file.
  CCallerLookupCommand(std::string programFolder, zentalo::addressbook::CompanionPeer& companion)
      : programFolder_(std::move(programFolder)), companion_(companion) {}

  // Carries out `text` when it is a LOOKUPCALLERNAME command against the
  // document's contacts; returns whether it was one.
  bool Handle(const std::string& text, const CAddressDoc& document);

  // The contacts changed in a way the document's counter did not see.
  void Invalidate() { index_.Invalidate(); }

 private:
  void Log(const std::string& line) override;
  void Announce(const CallerNameDatagram& datagram) override;

  std::string programFolder_;
  zentalo::addressbook::CompanionPeer& companion_;
  CallerNameIndex index_;
};

// The announcement's destination port: the setting when it is a port
// number (1 to 65535), else the default 52017.
int CallerNamePort(const std::string& programFolder);

// Sends `datagram` to 127.0.0.1:`port` from a new socket without waiting
// for an answer. A socket library that cannot be started or a socket that
// cannot be opened is reported to the companion's log; a failed send is not.
void SendCallerNameDatagram(const CallerNameDatagram& datagram, int port,
                            zentalo::addressbook::CompanionPeer& companion);
