#pragma once

#include <string>
#include <string_view>

#include "addressbook/store/person.h"

// A server's vCard and a contact's 29 fields, both ways, for the sync
// (Zentalo's own). Unlike the import, nothing of a card is ever turned into
// Notes text or dropped: a property that has no free field stays in the
// card, untouched, and goes back to the server as it came.
namespace zentalo::addressbook::sync {

enum class CardVersion { k30, k40 };

// The contact's fields as `vcard` (UTF-8, one card) gives them. Fields no
// property fills are empty. Reading the card that CardWithFields made for a
// contact gives that contact's fields back exactly (a line break comes
// back as CR LF, the one kind a vCard has).
//
// Each field comes from the first property for it, placed as the import
// places it (vcard_import.h), with these differences: the first property
// takes its field even when empty; only the first NOTE is the notes; N's
// prefix and suffix, a second EMAIL and the like stay in the card; names
// are not completed. An FN marked DERIVED=TRUE that is still what the
// names make is no display name (CardWithFields writes it so for a contact
// without one).
Person FieldsOfCard(std::string_view vcard);

// The card to upload for `person`: `vcard` (the server's card as last
// synced; empty for a contact the server does not have yet) with the
// properties the fields come from set to the fields' values and every
// other property (PHOTO, BDAY, IMPP, X-ABLabel groups, ...) byte for byte as
// it was. A new card gets `uid` as its UID; an existing card keeps its own.
// `version` is the version a new card is written in; an existing card
// keeps its version. Lines end in CR LF and are folded at 75 octets.
//
// A card whose fields are the contact's comes back byte for byte. A changed
// property keeps its group and parameters and the components no field
// shows (N's prefix and suffix, ADR's post-office box and extended address
// while the street still shows them, ORG's further units); an emptied field
// removes its property, unless a later one of its kind would then fill the
// field: that one stays, empty. FN stays: the display name, or for a
// contact without one what its names (else its company) make, marked
// DERIVED=TRUE. A card with no UID gets `uid`.
//
// Web pages: a company's card (FieldsOfCard) gives its first page to the
// business page, a person's goes by TYPE. Where a page would read back on
// the other side (a company's lone personal page, a company given a
// person's name), the pages are written so that both agree: the business
// page first as TYPE=WORK (on a company's card kept, empty, ahead of a
// personal page), then the personal page as TYPE=HOME.
std::string CardWithFields(std::string_view vcard, const Person& person, std::string_view uid,
                           CardVersion version);

// The card's UID; empty when it has none.
std::string UidOfCard(std::string_view vcard);

// For the vCard export: a synced contact's card as the server has it, its
// fields applied (CardWithFields); nothing for a contact without a card.
// Returns whether it wrote.
bool AppendSyncedCard(const Person& contact, std::string& out);

}  // namespace zentalo::addressbook::sync
