#pragma once

#include <string>
#include <vector>

#include "addressbook/store/person.h"

namespace zentalo::addressbook {

// Zentalo's own: the vCard 3.0 export, a file that the vCard import reads
// back to the same contacts.
//
// One card per contact, in UTF-8 (the contacts' own text, without a mark),
// every line ended by CR LF and folded before 75
// bytes (never inside a character). N and FN always, the display name as
// it is; NICKNAME, ORG (company;department), TITLE, EMAIL, TEL (HOME,VOICE
// / HOME,FAX / CELL / WORK,VOICE / WORK,FAX / WORK,CELL), ADR;TYPE=HOME
// and WORK, URL;TYPE=HOME and WORK, NOTE and X-ZENTALO-OFFICE for the
// fields that are set. Backslashes and line breaks are escaped, and commas
// and semicolons too but in TEL and URL, which other address books read
// as they stand; a number beginning like a tel: link is marked VALUE=text.
//
// Importing the file into an empty address book gives back every contact
// field for field, with the CSV export's exceptions: a contact that fills
// no field is skipped, a duplicate of an earlier one is one, a contact
// without first, middle and last name has them completed, and a line feed
// or carriage return alone comes back as both.
void WriteVCards(const std::vector<Person>& contacts, std::string& out);

}  // namespace zentalo::addressbook
