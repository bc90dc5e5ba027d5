#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addressbook/store/contact_id.h"

// What ties contacts to an address book on a CardDAV server (Zentalo's
// own sync, beyond the contact file's 29 fields). Kept in the contact file
// after the records (contact_file.h), where earlier releases never read.
namespace zentalo::addressbook {

// One contact's card on the server, as of the last sync.
struct SyncedCard {
  std::string uid;    // the card's UID, never rewritten
  std::string href;   // the card's path on the server
  std::string etag;   // the server's ETag for `vcard`
  // The card exactly as the server last sent it: the properties that have
  // no field here (PHOTO, BDAY, groups, ...) go back from it on upload, and
  // its fields are the common ancestor a conflict is merged against.
  std::string vcard;

  bool operator==(const SyncedCard& other) const {
    return uid == other.uid && href == other.href && etag == other.etag && vcard == other.vcard;
  }
  bool operator!=(const SyncedCard& other) const { return !(*this == other); }
};

// Cards are never changed in place: a sync puts a new one in.
using SyncedCardPtr = std::shared_ptr<const SyncedCard>;

// A contact whose upload the server refused (a 4xx other than a changed
// card): it stays here as it is and is not sent again until its fields
// change.
struct RefusedUpload {
  ContactId contact;
  std::uint64_t fields = 0;  // FieldsDigest of what was refused

  bool operator==(const RefusedUpload& other) const { return contact == other.contact && fields == other.fields; }
};

// The address book's side of the sync besides each contact's card.
struct SyncState {
  std::string collection;  // the address book's URL
  std::string syncToken;   // the server's sync-collection token
  std::string ctag;        // the collection's getctag, for servers without tokens
  // Cards whose contacts were removed here and that the next sync removes
  // on the server (If-Match their ETag), in the order they were removed.
  std::vector<SyncedCard> removed;
  // Uploads the server refused, kept with the contacts' ids (the file's id
  // section) rather than beside the cards, whose layout earlier releases read.
  std::vector<RefusedUpload> refused;

  bool empty() const { return collection.empty() && syncToken.empty() && ctag.empty() && removed.empty(); }
  bool operator==(const SyncState& other) const {
    return collection == other.collection && syncToken == other.syncToken && ctag == other.ctag &&
           removed == other.removed && refused == other.refused;
  }
};

}  // namespace zentalo::addressbook
