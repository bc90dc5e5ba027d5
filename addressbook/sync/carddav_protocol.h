#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "addressbook/sync/dav_server.h"
#include "addressbook/sync/xml_tree.h"

// The CardDAV conversation of Zentalo's own sync, without the network: the
// XML bodies it sends and what it makes of the server's answers. Pure
// functions, tested natively; http_dav_server.h puts them on the wire.
namespace zentalo::addressbook::sync {

// --- Request bodies (UTF-8 XML with their declaration) -------------------

enum class DavProperty {
  kGetCtag,
  kSyncToken,
  kSupportedAddressData,
  kGetEtag,
  kResourceType,
  kDisplayName,
  kCurrentUserPrincipal,
  kAddressBookHomeSet,
};

// PROPFIND asking for `properties`, in that order.
std::string PropfindBody(const std::vector<DavProperty>& properties);

// REPORT sync-collection from `token` (empty: the initial sync), level 1,
// asking for each card's getetag.
std::string SyncCollectionBody(std::string_view token);

// REPORT addressbook-multiget of `hrefs` (escaped as XML text), asking for
// getetag and address-data.
std::string MultigetBody(const std::vector<std::string>& hrefs);

// Extended MKCOL making an address book named `displayName`.
std::string MakeAddressBookBody(std::string_view displayName);

// `text` with & < > " escaped, for XML text and attribute values.
std::string XmlEscape(std::string_view text);

// --- Statuses -------------------------------------------------------------

// An HTTP status as the sync sees it: 2xx kOk, 401, 404, 409, 412, 507 by
// name, 413 kTooLarge, 405 and 501 kUnsupported, the rest kServerError.
DavStatus StatusOfHttp(int status);

// The status of a sync-collection REPORT. `body` is its parsed answer, or
// null. The valid-sync-token error, 403, 409 and 500 all mean the server
// will not go on from the token (servers answer each of them); the
// supported-report error means it has no such report.
DavStatus StatusOfSyncReport(int status, const XmlElement* body);

// The status of a PUT: as StatusOfHttp, but a CardDAV no-uid-conflict
// error (sent with 403 or 409) is kConflict.
DavStatus StatusOfWrite(int status, const XmlElement* body);

// "HTTP/1.1 404 Not Found" -> 404; 0 when the line names no status.
int StatusOfLine(std::string_view statusLine);

// --- Multistatus answers --------------------------------------------------

// One DAV:response of a 207 answer.
struct DavEntry {
  std::string href;   // as sent, relative hrefs resolved (see NormalizeHref)
  int status = 0;     // the response's own status; 0 when it has propstats
  std::vector<const XmlElement*> found;  // the props of its 2xx propstats (into the tree)

  // The first found property (namespace, local name); null when absent.
  const XmlElement* Found(std::string_view ns, std::string_view name) const;
};

// The server's href as the sync keeps it: the path when it is on the
// address book's own server ("x.vcf" and "https://host/ann/x.vcf" against
// "https://host/ann/" both give "/ann/x.vcf"), the full address when on
// another one.
std::string NormalizeHref(std::string_view baseUrl, std::string_view href);

// The responses of a DAV:multistatus `root`, hrefs normalised against
// `baseUrl`; false when `root` is no multistatus.
bool ReadMultistatus(const XmlElement& root, std::string_view baseUrl, std::vector<DavEntry>& entries);

// The address book's answers are read from the document with `parser`,
// one response at a time as it is parsed (multistatus_stream.h), never as
// a whole tree. Each gives kOk; kTooLarge beyond the parser's limits
// (kMaxResponseElements) or when there is not the memory to read it;
// kServerError when the document is not readable or no multistatus. On
// any status but kOk the output is left as it was.

// The depth-0 PROPFIND of the address book: getctag, sync-token and
// whether vCard 4.0 is among the supported-address-data.
DavStatus ReadBookState(XmlParser& parser, std::string_view document, std::string_view bookUrl,
                        AddressBookState& state);

// A sync-collection answer: cards changed (with getetag), removed (a 404
// response), the new token, and whether the answer was cut short (a
// 507 response for the address book itself).
DavStatus ReadChanges(XmlParser& parser, std::string_view document, std::string_view bookUrl, ChangesSince& changes);

// The depth-1 PROPFIND: every member that is not a collection, with its
// ETag; the address book itself is left out.
DavStatus ReadCardList(XmlParser& parser, std::string_view document, std::string_view bookUrl,
                       std::vector<CardRef>& cards);

// A multiget answer, added to `result`: cards with their ETag and vCard,
// hrefs the server answered 404 for, cards beyond kMaxCardBytes (their
// text dropped), and answers that are no vCard (address_data.h: IsVcard).
// A card's text is made a vCard again (CardFromAddressData) before it is
// kept.
DavStatus ReadMultiget(XmlParser& parser, std::string_view document, std::string_view bookUrl,
                       MultigetResult& result);

// A collection of a depth-1 PROPFIND of an address book home.
struct DavCollection {
  std::string href;
  std::string displayName;
  bool isAddressBook = false;
};
bool ReadCollections(const XmlElement& root, std::string_view homeUrl, std::vector<DavCollection>& collections);

// The href inside a found property such as current-user-principal or
// addressbook-home-set of the first response, as a full address resolved
// against `baseUrl`; empty when absent.
std::string ReadHrefProperty(const XmlElement& root, std::string_view baseUrl, std::string_view ns,
                             std::string_view name);

}  // namespace zentalo::addressbook::sync
