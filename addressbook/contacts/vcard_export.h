#pragma once

#include <functional>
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
//
// `ownCard`, when given, may write a contact's card itself (appending it
// whole to its string and returning true): a contact synced with a
// CardDAV server (Zentalo's own sync) goes out as the card the server has,
// with its fields applied, so nothing the phone stored is lost.
using OwnCardWriter = std::function<bool(const Person& contact, std::string& out)>;
void WriteVCards(const std::vector<Person>& contacts, std::string& out, const OwnCardWriter& ownCard = nullptr);

}  // namespace zentalo::addressbook
