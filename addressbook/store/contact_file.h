#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "addressbook/store/person.h"
#include "addressbook/store/synced_card.h"
#include "common/code_page.h"

namespace zentalo::addressbook {

// The contact file: little-endian, no header, no checksum, no trailer.
//   count:   2 bytes, or FF FF and 4 bytes when the count is 0xFFFF or more
//   records: 29 strings each, in field order
//   string:  length in 1 byte (below 0xFF), FF and 2 bytes (below 0xFFFE), or
//            FF FF FF and 4 bytes; then the bytes themselves, no NUL
//   wide:    a string may instead be FF FE FF (the marker 0xFFFE after the
//            FF), then its count of UTF-16 code units in the same 1-, 3- or
//            7-byte form, then the code units, little-endian: the same
//            archive's form for text its code page cannot hold
// A file of length zero holds no contacts.
//
// After the records, and only when the contacts are synced with a CardDAV
// server (Zentalo's own), one section that earlier releases never read:
//   magic:   the 8 bytes "ZtSync01"
//   size:    4 bytes, the bytes of the section after this
//   state:   strings (the form above, 8-bit, holding UTF-8): the address
//            book's URL, the sync token, the ctag
//   cards:   a count in 4 bytes, then per card the record's number (from 1;
//            0 for a card whose contact was removed here) in 4 bytes, then
//            the strings UID, href, ETag and the vCard as the server sent it
// Then, when the contacts have ids (contact_id.h), a second section:
//   magic:   the 8 bytes "ZtIds001"
//   size:    4 bytes, the bytes of the section after this
//   ids:     the count of records in 4 bytes, then each record's id in 16
//            bytes (four 4-byte words: the high half's low word first)
//   refused: a count in 4 bytes, then per upload the server refused the
//            contact's id in 16 bytes and the digest of its fields in 8
// A section that is damaged or of a later version is left unread: the
// contacts are read as they are, without their cards or ids. Sections are
// read in order and reading stops at a magic it does not know, so a file
// with the id section still gives an earlier release its cards.

// Text: the program keeps UTF-8. A string whose every character the
// system's ANSI code page holds is written as 8-bit text in that code page,
// byte for byte what earlier releases wrote; any other string in the wide
// form. Both forms are read in any field; 8-bit text is read in the code
// page (an earlier release wrote nothing else), the wide form as UTF-16 (a
// lone surrogate becomes U+FFFD).

enum class ContactFileRead {
  kComplete,
  // The bytes end inside the file or hold an impossible length. `contacts`
  // then holds every record read before the damage, the record being read
  // with the fields it got, and nothing after it.
  kDamaged,
};

// Replaces `contacts` with what `bytes` hold, the 8-bit strings read in
// `codePage` (Windows-1252 for the tests and tools that name none). Never reads outside `bytes` and never allocates more than the
// bytes could describe, whatever the count and lengths inside them claim.
ContactFileRead ReadContactFile(std::string_view bytes, std::vector<Person>& contacts,
                                const zentalo::CodePage& codePage = zentalo::Windows1252());

// The same, with the sections: `sync` gets its state and each contact its
// card and id (none when the file has no such section).
ContactFileRead ReadContactFile(std::string_view bytes, std::vector<Person>& contacts, SyncState& sync,
                                const zentalo::CodePage& codePage = zentalo::Windows1252());

// The file for `contacts`, the 8-bit strings in `codePage`. Returns false
// (and leaves `bytes` unspecified) only when a count or a length does not
// fit the format's 32 bits.
bool WriteContactFile(const std::vector<Person>& contacts, std::string& bytes,
                      const zentalo::CodePage& codePage = zentalo::Windows1252());

// The same with the sync section, written only when `sync` or a contact's
// card holds something, and the id section, written only when a contact
// has an id: records without either stay byte for byte the file above.
bool WriteContactFile(const std::vector<Person>& contacts, const SyncState& sync, std::string& bytes,
                      const zentalo::CodePage& codePage = zentalo::Windows1252());

}  // namespace zentalo::addressbook
