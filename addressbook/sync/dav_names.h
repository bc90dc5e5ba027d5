#pragma once

// Every name the CardDAV sync (Zentalo's own) writes or looks for on the
// wire, written once: namespaces, element and property names, header
// names, content types and methods.
namespace zentalo::addressbook::sync::dav {

// Namespaces.
inline constexpr char kDav[] = "DAV:";
inline constexpr char kCardDav[] = "urn:ietf:params:xml:ns:carddav";
inline constexpr char kCalendarServer[] = "http://calendarserver.org/ns/";  // getctag

// DAV: elements.
inline constexpr char kMultistatus[] = "multistatus";
inline constexpr char kResponse[] = "response";
inline constexpr char kHref[] = "href";
inline constexpr char kPropstat[] = "propstat";
inline constexpr char kProp[] = "prop";
inline constexpr char kStatus[] = "status";
inline constexpr char kError[] = "error";
inline constexpr char kPropfind[] = "propfind";
inline constexpr char kSyncCollection[] = "sync-collection";
inline constexpr char kSyncLevel[] = "sync-level";
inline constexpr char kValidSyncToken[] = "valid-sync-token";
inline constexpr char kSupportedReport[] = "supported-report";
inline constexpr char kMkcol[] = "mkcol";
inline constexpr char kSet[] = "set";
inline constexpr char kCollection[] = "collection";

// DAV: properties.
inline constexpr char kSyncToken[] = "sync-token";
inline constexpr char kGetEtag[] = "getetag";
inline constexpr char kResourceType[] = "resourcetype";
inline constexpr char kDisplayName[] = "displayname";
inline constexpr char kCurrentUserPrincipal[] = "current-user-principal";

// Calendar server property.
inline constexpr char kGetCtag[] = "getctag";

// CardDAV elements and properties.
inline constexpr char kAddressBook[] = "addressbook";
inline constexpr char kAddressBookHomeSet[] = "addressbook-home-set";
inline constexpr char kSupportedAddressData[] = "supported-address-data";
inline constexpr char kAddressData[] = "address-data";
inline constexpr char kAddressBookMultiget[] = "addressbook-multiget";
inline constexpr char kNoUidConflict[] = "no-uid-conflict";
inline constexpr char kContentTypeAttribute[] = "content-type";
inline constexpr char kVersionAttribute[] = "version";
inline constexpr char kVcardMediaType[] = "text/vcard";
inline constexpr char kVcard4[] = "4.0";

// Header names.
inline constexpr char kHeaderDepth[] = "Depth";
inline constexpr char kHeaderIfMatch[] = "If-Match";
inline constexpr char kHeaderIfNoneMatch[] = "If-None-Match";
inline constexpr char kHeaderContentType[] = "Content-Type";
inline constexpr char kHeaderEtag[] = "ETag";
inline constexpr char kHeaderLocation[] = "Location";
inline constexpr char kHeaderAuthorization[] = "Authorization";
inline constexpr char kHeaderWwwAuthenticate[] = "WWW-Authenticate";

// Content types of what the sync sends.
inline constexpr char kXmlContent[] = "application/xml; charset=utf-8";
inline constexpr char kVcardContent[] = "text/vcard; charset=utf-8";

// Methods.
inline constexpr char kMethodPropfind[] = "PROPFIND";
inline constexpr char kMethodReport[] = "REPORT";
inline constexpr char kMethodPut[] = "PUT";
inline constexpr char kMethodDelete[] = "DELETE";
inline constexpr char kMethodMkcol[] = "MKCOL";
inline constexpr char kMethodOptions[] = "OPTIONS";

// Where a server names its CardDAV service (discovery).
inline constexpr char kWellKnownPath[] = "/.well-known/carddav";

}  // namespace zentalo::addressbook::sync::dav
