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
//   wide:    a string may instead be FF FE FF (the marker 0xFFFE after the
//            FF), then its count of UTF-16 code units in the same 1-, 3- or
//            7-byte form, then the code units, little-endian: the same
//            archive's form for text its code page cannot hold
// A file of length zero holds no contacts.

// A string the file holds in the wide form, made into the program's text.
class WideFieldText {
 public:
  virtual ~WideFieldText() = default;
  // `utf16le`: the field's code units, two bytes each, little-endian.
  virtual void Append(std::string_view utf16le, std::string& text) const = 0;
};

// ASCII as it is and every other code unit as "?": for the tools and the
// tests, which have no code page of the system's.
const WideFieldText& AsciiWideFieldText();

enum class ContactFileRead {
  kComplete,
  // The bytes end inside the file or hold an impossible length. `contacts`
  // then holds every record read before the damage, the record being read
  // with the fields it got, and nothing after it.
  kDamaged,
};

// Replaces `contacts` with what `bytes` hold; `wide` turns the strings of
// the wide form into text. Never reads outside `bytes` and never allocates
// more than the bytes could describe, whatever the count and lengths
// inside them claim.
ContactFileRead ReadContactFile(std::string_view bytes, std::vector<Person>& contacts,
                                const WideFieldText& wide = AsciiWideFieldText());

// The file for `contacts`. Returns false (and leaves `bytes` unspecified)
// only when a count or a length does not fit the format's 32 bits.
bool WriteContactFile(const std::vector<Person>& contacts, std::string& bytes);

}  // namespace zentalo::addressbook
