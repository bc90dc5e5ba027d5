#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/store/address_doc.h"
#include "common/code_page.h"
#include "common/phone/phone_number.h"
#include "addressbook/store/person.h"

namespace zentalo::addressbook {

// The companion's LOOKUPCALLERNAME: which contact owns an incoming number,
// the log line that says so, and the caller-name announcement, a 64-byte
// UDP datagram to 127.0.0.1.

// Removes every blank, "+", "(", ")" and "-"; nothing else (dots, slashes
// and letters stay). The announcement carries the incoming number so.
std::string NormaliseNumber(std::string_view text);

// The number a LOOKUPCALLERNAME text asks for, as the softphone showed it:
// the whole text with every "LOOKUPCALLERNAME" removed. Further words end
// up in it.
std::string IncomingCallerText(std::string_view commandText);
// The same, normalised: what the announcement names.
std::string IncomingCallerNumber(std::string_view commandText);

// The six fields a caller's number is looked for in, in this order.
inline constexpr std::array<std::size_t, 6> kCallerNumberFields = {
    Person::HomePhone, Person::HomeFax,  Person::HomeMobile,
    Person::WorkPhone, Person::WorkFax, Person::WorkMobile,
};

// First name and a blank, middle name and a blank, last name; each only
// when not empty. A first name alone keeps its trailing blank.
std::string CallerName(const Person& contact);

// Which contact owns an incoming number. Numbers are compared as the phone
// network sees them (phone::MatchNumbers, against the home line's
// country): the best level of agreement over the whole address book wins,
// the same country and national number before the same national number
// where one side names no country, before a local number of 7 digits or
// more that ends the other; within a level, the first contact in array
// order. A number merely inside a longer one, under 7 digits or of another
// country names nobody.
//
// The stored numbers are read once and kept by the last 7 digits of their
// national number, which every match shares, and read again at the first
// lookup after the contacts changed. The index follows the document as
// one of its observers; Invalidate announces a change by hand.
class CallerNameIndex : public ContactsObserver {
 public:
  static constexpr std::size_t kNoContact = static_cast<std::size_t>(-1);

  explicit CallerNameIndex(const phone::PhoneRegion& home = phone::UnitedStates()) : home_(&home) {}

  // The home line's country, from the settings; the next Find rebuilds
  // when it is another.
  void SetHome(const phone::PhoneRegion& home) {
    if (&home == home_) return;
    home_ = &home;
    Invalidate();
  }
  // The next Find rebuilds from the contacts it is given.
  void Invalidate() { built_ = false; }
  void OnContactsChanged(const ContactsChange&) override { Invalidate(); }

  // The index of the contact that owns `incomingText` (a number as the
  // softphone shows it), or kNoContact. A change announced since the last
  // build (or another number of contacts) rebuilds first.
  std::size_t Find(const std::vector<Person>& contacts, std::string_view incomingText);

  // Bytes the index holds, for the benchmarks.
  std::size_t MemoryBytes() const;

 private:
  void Rebuild(const std::vector<Person>& contacts);

  // One stored number: its key, whose it is and which of the six fields.
  struct Entry {
    std::uint32_t key;
    std::uint32_t contact;
    std::uint32_t field;
  };
  static constexpr std::uint32_t kBucketBits = 16;

  const phone::PhoneRegion* home_;
  bool built_ = false;
  std::size_t contactCount_ = 0;
  // The entries by bucket (the key's low bits), in contact and field order
  // within each; bucketStarts_ has one more element than there are buckets.
  std::vector<std::uint32_t> bucketStarts_;
  std::vector<Entry> entries_;
};

// The log lines of a lookup beside the found and not-found lines, which are
// the companion's to read (common/protocol/caller_name_line.h).
// "DLLSocketWSAFail" and "DLLSocketAllocFail", each followed by the
// system's error number in decimal.
std::string SocketStartFailLogLine(int error);
std::string SocketOpenFailLogLine(int error);

// The announcement: "zpl: CALLERNAME ", the number, a blank and the caller
// name, zero-filled to 64 bytes with at least one zero. Its reader takes
// the name in the system's code page: the name goes in that code page, "?"
// for a character it lacks. A name too long is cut to fit, before a
// character that would not fit whole; the number is never cut. False (and no datagram) when the
// number leaves no room for a blank and at least one character of the name.
inline constexpr std::size_t kCallerNameDatagramSize = 64;
using CallerNameDatagram = std::array<char, kCallerNameDatagramSize>;
inline constexpr char kAnnouncementPrefix[] = "zpl: CALLERNAME ";
bool BuildCallerNameDatagram(std::string_view number, std::string_view callerName, const zentalo::CodePage& codePage,
                             CallerNameDatagram& datagram);

// What a lookup does beyond deciding.
class CallerLookupActions {
 public:
  virtual ~CallerLookupActions() = default;
  // One line for the companion's log.
  virtual void Log(const std::string& line) = 0;
  // Sends the datagram to 127.0.0.1 from a new socket, logging a socket
  // failure with the lines above.
  virtual void Announce(const CallerNameDatagram& datagram) = 0;
};

// True for a text whose first word is exactly "LOOKUPCALLERNAME".
bool IsLookupCallerNameCommand(std::string_view commandText);

// Carries out a LOOKUPCALLERNAME text against the contacts: nothing for an
// empty number; "CallerNameNotFound" when no contact matches or the one
// that matches has no name; otherwise the found line and the announcement.
void LookUpCallerName(std::string_view commandText, const std::vector<Person>& contacts,
                      const zentalo::CodePage& codePage, CallerNameIndex& index,
                      CallerLookupActions& actions);

}  // namespace zentalo::addressbook
