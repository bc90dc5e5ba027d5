#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "addressbook/contacts/ansi_text.h"
#include "addressbook/contacts/csv_import.h"
#include "addressbook/store/person.h"

namespace zentalo::addressbook {

// Zentalo's own: the vCard import (versions 2.1, 3.0 and 4.0), without its
// window. Each card between BEGIN:VCARD and END:VCARD becomes a contact
// (a card cut short by the end of the file too); a card of a 2.1 AGENT is
// part of the card around it and is skipped; any other card inside a card
// is a contact of its own, and the card around it goes on after its END.
//
// Text: a UTF-16 file (with its mark) is first made UTF-8, and its values
// are UTF-8; otherwise each value, once quoted-printable is decoded, is
// UTF-8 when its CHARSET says UTF-8 (or UTF8), or when it names none and
// the value is valid UTF-8; other values are taken as ANSI. A value is
// unescaped first, then converted from UTF-8 (see AppendUtf8TextAsAnsi).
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
// that fill no field.
std::vector<Person> ReadVCardContacts(std::string_view fileBytes, const AnsiConverter& converter,
                                      std::size_t* skipped = nullptr);

// Imports the vCard file `fileBytes` into `contacts`.
CsvImportResult ImportVCards(std::string_view fileBytes, bool replaceDuplicates, const AnsiConverter& converter,
                             std::vector<Person>& contacts);

}  // namespace zentalo::addressbook
