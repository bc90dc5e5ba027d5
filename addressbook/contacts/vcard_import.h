#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "addressbook/contacts/csv_import.h"
#include "addressbook/store/person.h"
#include "common/code_page.h"

namespace zentalo::addressbook {

// Zentalo's own: the vCard import (versions 2.1, 3.0 and 4.0), without its
// window. Each card between BEGIN:VCARD and END:VCARD becomes a contact
// (a card cut short by the end of the file too); a card of a 2.1 AGENT is
// part of the card around it and is skipped; any other card inside a card
// is a contact of its own, and the card around it goes on after its END.
//
// Text ends as UTF-8. A file in UTF-16 or UTF-8 (see DetectTextEncoding)
// is read as such, and so is each of its values. In any other file, and
// for the bytes of a QUOTED-PRINTABLE value in any file, a value is in the
// code page its CHARSET names (see CodePageForCharset: ISO-8859-1,
// windows-1251, UTF-8, ...); without one, or with one the system cannot
// read, it is UTF-8 when it is valid UTF-8, and otherwise in the file's
// encoding (the system's code page for a file in neither UTF). A value is
// made UTF-8 first, then unescaped (on a double-byte code page a trail
// byte can be a backslash). What cannot be read becomes U+FFFD and is
// counted.
//
// Properties, names in any case, a group prefix ("item1.") ignored but for
// its label:
// - N: last, first and middle name; a prefix or suffix that FN does not
//   hold goes to the notes. FN: the display name; a card without N names
//   has its FN split as the CSV import splits a full name. A second N or
//   FN goes to the notes.
// - A company's card (N empty and FN the same as ORG, or Apple's
//   X-ABShowAs:COMPANY): without N names, the company is its last name;
//   its web pages go to the business page first.
// - NICKNAME, TITLE; ORG: the company, the units after it the department.
// - EMAIL; TEL by its types (CELL, HOME, WORK, FAX, PAGER, VOICE, PREF, in
//   either TYPE=a,b or TYPE=a;TYPE=b form, or bare as 2.1 writes them; a
//   group's X-ABLabel when the types say nothing) to the six phone fields;
//   numbers marked PREF are placed first. A tel: value is read as a
//   telephone link is (see SplitTelUri): decoded, its ext= after a pause
//   (a comma), the number otherwise as written ("+1-555-555-0100,123").
// - ADR: HOME and WORK to their side, one without either to the first
//   free side; the street lines, the extended address and the post-office
//   box make the street.
// - URL (HOME to the personal page), NOTE (several joined line by line),
//   X-ZENTALO-OFFICE (the office, as the export writes it).
// - Everything else (PHOTO, base64 values, ...) is skipped.
// A value no field is free for goes to the notes (see AppendLeftoverValue),
// labelled by its group's X-ABLabel or its kind ("Mobile: ...").
//
// Contacts are then completed and merged as the CSV import does
// (CompleteImportedName, MergeImportedContacts); a card that fills no
// field is skipped.

// The cards' contacts in file order, completed; `skipped` counts the cards
// that fill no field, `replaced` the characters that could not be read.
std::vector<Person> ReadVCardContacts(std::string_view fileBytes, const zentalo::CodePage& codePage,
                                      const zentalo::CodePageDecoder& charsets, std::size_t* skipped = nullptr,
                                      std::size_t* replaced = nullptr);

// Imports the vCard file `fileBytes` into `contacts`.
CsvImportResult ImportVCards(std::string_view fileBytes, bool replaceDuplicates, const zentalo::CodePage& codePage,
                             const zentalo::CodePageDecoder& charsets, std::vector<Person>& contacts);

}  // namespace zentalo::addressbook
