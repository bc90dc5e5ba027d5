#pragma once

#include <string>

#include "addressbook/shell/caller_lookup.h"
#include "addressbook/contacts/companion_peer.h"
#include "addressbook/store/address_doc.h"

namespace zentalo::addressbook {

// LOOKUPCALLERNAME on Win32: the lookup's log lines go to the companion's
// log, and the announcement leaves from a new UDP socket for 127.0.0.1 on
// the port of the program-wide setting [AddressBook] CallerNamePort.
class CallerLookupCommand : private CallerLookupActions {
 public:
  // `programFolder` (with its trailing backslash) holds the settings file.
  CallerLookupCommand(std::string programFolder, CompanionPeer& companion)
      : programFolder_(std::move(programFolder)), companion_(companion) {}

  // Carries out `text` when it is a LOOKUPCALLERNAME command against the
  // document's contacts; returns whether it was one.
  bool Handle(const std::string& text, const AddressDoc& document);

  // The numbers follow `document`'s changes from now on (rebuilt at the
  // next lookup), until Unfollow.
  void Follow(AddressDoc& document) {
    index_.Invalidate();
    document.AddObserver(&index_);
  }
  void Unfollow(AddressDoc& document) { document.RemoveObserver(&index_); }

 private:
  void Log(const std::string& line) override;
  void Announce(const CallerNameDatagram& datagram) override;

  std::string programFolder_;
  CompanionPeer& companion_;
  CallerNameIndex index_;
};

// The announcement's destination port: the setting when it is a port
// number (1 to 65535), else the default 52017.
int CallerNamePort(const std::string& programFolder);

// Sends `datagram` to 127.0.0.1:`port` from a new socket without waiting
// for an answer. A socket library that cannot be started or a socket that
// cannot be opened is reported to the companion's log; a failed send is not.
void SendCallerNameDatagram(const CallerNameDatagram& datagram, int port,
                            CompanionPeer& companion);

}  // namespace zentalo::addressbook
