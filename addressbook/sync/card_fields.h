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
// contact gives that contact's fields back exactly.
Person FieldsOfCard(std::string_view vcard);

// The card to upload for `person`: `vcard` (the server's card as last
// synced; empty for a contact the server does not have yet) with the
// properties the fields come from set to the fields' values and every
// other property (PHOTO, BDAY, IMPP, X-ABLabel groups, ...) byte for byte as
// it was. A new card gets `uid` as its UID; an existing card keeps its own.
// `version` is the version a new card is written in; an existing card
// keeps its version. Lines end in CR LF and are folded at 75 octets.
std::string CardWithFields(std::string_view vcard, const Person& person, std::string_view uid,
                           CardVersion version);

// The card's UID; empty when it has none.
std::string UidOfCard(std::string_view vcard);

}  // namespace zentalo::addressbook::sync
