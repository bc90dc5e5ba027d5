#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "addressbook/sync/dav_server.h"
#include "addressbook/sync/http_transport.h"
#include "addressbook/sync/xml_tree.h"

// Finding the account's address books from what the user typed, for
// Zentalo's own CardDAV sync: the service's well-known address, the
// user's principal, its address book home (which may be on another
// host, over https), and the address books listed there.
namespace zentalo::addressbook::sync {

struct FoundAddressBook {
  std::string url;          // full address of the collection
  std::string displayName;  // empty when the server gives none
};

// The address to begin with: a full address as typed; a host (with or
// without port and path) gets https; an e-mail address gives its domain
// over https. Empty when nothing usable was typed.
std::string DiscoveryStartUrl(std::string_view typed);

// The address books of the account. A typed address that is itself an
// address book is the one result. kOk with no books when the home holds
// none; the first refusal that ends the search otherwise (kPasswordRefused,
// kTlsRefused, kUnreachable, kRedirectRefused, kCancelled), or kNotFound
// when no principal or home could be found.
DavStatus DiscoverAddressBooks(HttpTransport& transport, XmlParser& parser, std::string_view typed,
                               std::vector<FoundAddressBook>& books);

}  // namespace zentalo::addressbook::sync
