#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/store/address_doc.h"
#include "common/code_page.h"
#include "addressbook/store/person.h"

namespace zentalo::addressbook {

// The companion's LOOKUPCALLERNAME: which contact owns an incoming number,
// the log line that says so, and the caller-name announcement, a 64-byte
// UDP datagram to 127.0.0.1.

// Removes every blank, "+", "(", ")" and "-"; nothing else (dots, slashes
// and letters stay).
std::string NormaliseNumber(std::string_view text);

// The number a LOOKUPCALLERNAME text asks for: the whole text with every
// "LOOKUPCALLERNAME" removed, then normalised. Further words end up in it.
std::string IncomingCallerNumber(std::string_view commandText);

// A stored number as it is matched: normalised, and an 11-character result
// beginning with "1" loses that "1" (WithoutCountryCodeOne).
std::string StoredNumberForMatch(std::string_view field);

// A stored number matches when its form above is not empty and contains
// the incoming number (normalised) taken by the same rule: an 11-character
// number beginning with "1" without that "1". The stored number contains
// the incoming one, not the reverse.
bool StoredNumberMatches(std::string_view field, std::string_view incomingNumber);

// The six fields a caller's number is looked for in, in this order.
inline constexpr std::array<std::size_t, 6> kCallerNumberFields = {
    Person::HomePhone, Person::HomeFax,  Person::HomeMobile,
    Person::WorkPhone, Person::WorkFax, Person::WorkMobile,
};

// First name and a blank, middle name and a blank, last name; each only
// when not empty. A first name alone keeps its trailing blank.
std::string CallerName(const Person& contact);

// Finds the first contact in array order that has a matching number,
// without copying contacts or normalising their numbers on every request:
// the normalised numbers are kept ready and rebuilt at the first lookup
// after the contacts changed. The index follows the document as one of its
// observers; Invalidate announces a change by hand.
class CallerNameIndex : public ContactsObserver {
 public:
  static constexpr std::size_t kNoContact = static_cast<std::size_t>(-1);
  // Numbers are indexed by their pieces of four characters; a piece is
  // one of 11^4 (ten digits and one class for everything else).
  static constexpr std::size_t kGram = 4;
  static constexpr std::size_t kGrams = 11 * 11 * 11 * 11;

  // The next Find rebuilds from the contacts it is given.
  void Invalidate() { built_ = false; }
  void OnContactsChanged(const ContactsChange&) override { Invalidate(); }

  // The index of the first contact with a matching number (as
  // StoredNumberMatches), or kNoContact. `incomingNumber` is normalised. A
  // change announced since the last build (or another number of contacts)
  // rebuilds first.
  std::size_t Find(const std::vector<Person>& contacts, std::string_view incomingNumber);

 private:
  void Rebuild(const std::vector<Person>& contacts);
  // Where `pattern` first occurs in numbers_, or npos.
  std::size_t FindFirst(std::string_view pattern) const;
  // The places of every four-character piece of the numbers, by piece.
  void IndexGrams();
  static std::size_t GramOf(const char* at);

  bool built_ = false;
  std::size_t contactCount_ = 0;
  // Every stored number in match form, in contact and field order, each
  // followed by a NUL. An incoming number never holds a NUL (the command
  // text ends at the first), so no match can run across two numbers.
  std::string numbers_;
  // Where each contact's numbers begin in numbers_, rising, and whose
  // they are; contacts without numbers have no entry.
  std::vector<std::size_t> starts_;
  std::vector<std::size_t> owners_;
  // Where each piece's places begin in gramPositions_ (one more entry than
  // there are pieces), and the places, rising within each piece. Empty
  // when the numbers are read straight through instead.
  std::vector<std::uint32_t> gramStarts_;
  std::vector<std::uint32_t> gramPositions_;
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
