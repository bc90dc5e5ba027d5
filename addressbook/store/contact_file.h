#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "addressbook/store/person.h"

namespace zentalo::addressbook {

// The contact file: little-endian, no header, no checksum, no trailer.
//   count:   2 bytes, or FF FF and 4 bytes when the count is 0xFFFF or more
//   records: 29 strings each, in field order
//   string:  length in 1 byte (below 0xFF), FF and 2 bytes (below 0xFFFE), or
//            FF FF FF and 4 bytes; then the bytes themselves, no NUL
// A file of length zero holds no contacts.

enum class ContactFileRead {
  kComplete,
  // The bytes end inside the file or hold an impossible length. `contacts`
  // then holds every record read before the damage, the record being read
  // with the fields it got, and nothing after it.
  kDamaged,
};

// Replaces `contacts` with what `bytes` hold. Never reads outside `bytes`
// and never allocates more than the bytes could describe, whatever the
// count and lengths inside them claim.
ContactFileRead ReadContactFile(std::string_view bytes, std::vector<Person>& contacts);

// The file for `contacts`. Returns false (and leaves `bytes` unspecified)
// only when a count or a length does not fit the format's 32 bits.
bool WriteContactFile(const std::vector<Person>& contacts, std::string& bytes);

}  // namespace zentalo::addressbook
