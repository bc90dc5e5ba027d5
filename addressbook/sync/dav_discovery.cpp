/*
 * Turns what the user typed into a start address and walks from there to a list of address books.
 * DiscoverAddressBooks builds the address and hands it to one Discovery, whose Run looks for a
 * principal, then the principal's home, then lists that home, skipping steps whose result an
 * earlier answer already gave. Requests go through Propfind and share one password scope, which
 * Href extends as the server names new addresses, so a property must be read through Href before
 * its address is asked.
 */
#include "addressbook/sync/dav_discovery.h"

#include <optional>

#include "addressbook/sync/carddav_protocol.h"
#include "addressbook/sync/dav_exchange.h"
#include "addressbook/sync/dav_names.h"
#include "addressbook/sync/dav_url.h"

namespace zentalo::addressbook::sync {
namespace {

std::string Trimmed(std::string_view text) {
  const char* space = " \t\r\n";
  const std::size_t first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(space) - first + 1));
}

// Answers after which asking elsewhere on the same server cannot help.
bool EndsSearch(DavStatus status) {
  // Other failures, such as kNotFound or kServerError, let Run go on to its next address.
  return status == DavStatus::kPasswordRefused || status == DavStatus::kTlsRefused ||
         status == DavStatus::kUnreachable || status == DavStatus::kRedirectRefused ||
         status == DavStatus::kCancelled;
}

// One search from one start address. The password scope is built from that address, so Run must be
// given the same `start` as the constructor. The transport and parser are borrowed and must
// outlive the object.
class Discovery {
 public:
  Discovery(HttpTransport& transport, XmlParser& parser, const std::string& start)
      : transport_(transport), parser_(parser), scope_(PasswordScope::ForFind(start)) {}

  DavStatus Run(const std::string& start, std::vector<FoundAddressBook>& books) {
    const std::optional<UrlParts> parts = ParseUrl(start);
    if (!parts) return DavStatus::kNotFound;
    if (!IsAllowedUrl(start)) return DavStatus::kTlsRefused;
    std::string principal;
    std::string home;
    if (parts->path != "/") {
      // The address typed may be the book itself, a home or a principal.
      DavXmlAnswer answer;
      const DavStatus status = Propfind(start, "0",
                                        {DavProperty::kResourceType, DavProperty::kDisplayName,
                                         DavProperty::kCurrentUserPrincipal, DavProperty::kAddressBookHomeSet},
                                        answer);
      // A typed path that merely fails, say with kNotFound, is not final: both strings stay empty
      // and the search starts again from the server's origin.
      if (EndsSearch(status)) return status;
      if (status == DavStatus::kOk) {
        std::vector<DavCollection> self;
        ReadCollections(answer.root, answer.finalUrl, self);
        // Depth 0 asks about the address alone, so the first collection is the typed one. An
        // unusable answer leaves `self` empty and falls through.
        if (!self.empty() && self.front().isAddressBook) {
          // The address that answered is stored, not the typed one, so later requests need not
          // repeat the redirects.
          books.push_back({answer.finalUrl, self.front().displayName});
          return DavStatus::kOk;
        }
        home = Href(answer, dav::kCardDav, dav::kAddressBookHomeSet);
        principal = Href(answer, dav::kDav, dav::kCurrentUserPrincipal);
      }
    }
    const std::string origin = OriginOf(*parts);
    if (home.empty() && principal.empty()) {
      // The well-known address first; servers without it answer at their root.
      for (const std::string& url : {origin + dav::kWellKnownPath, origin + "/"}) {
        DavXmlAnswer answer;
        const DavStatus status = Propfind(url, "0", {DavProperty::kCurrentUserPrincipal}, answer);
        if (EndsSearch(status)) return status;
        // A failure here, like an answer without a principal, only moves on to the next address;
        // the first principal found ends the loop.
        if (status != DavStatus::kOk) continue;
        principal = Href(answer, dav::kDav, dav::kCurrentUserPrincipal);
        if (!principal.empty()) break;
      }
      if (principal.empty()) return DavStatus::kNotFound;
    }
    // Skipped when the typed address already named its home, even if it named a principal too.
    if (home.empty()) {
      DavXmlAnswer answer;
      const DavStatus status = Propfind(principal, "0", {DavProperty::kAddressBookHomeSet}, answer);
      // Failures that do not end the search become kNotFound here, whereas ListHome passes its
      // status on unchanged.
      if (status != DavStatus::kOk) return EndsSearch(status) ? status : DavStatus::kNotFound;
      home = Href(answer, dav::kCardDav, dav::kAddressBookHomeSet);
      if (home.empty()) return DavStatus::kNotFound;
    }
    return ListHome(home, books);
  }

 private:
  // An href property of the answer: where the server sends Find next,
  // which may then have the password as password_scope.h allows.
  std::string Href(const DavXmlAnswer& answer, const char* ns, const char* name) {
    std::string href = ReadHrefProperty(answer.root, answer.finalUrl, ns, name);
    if (!href.empty()) scope_.SentOn(answer.finalUrl, href);
    return href;
  }

  // Run reports a disallowed typed address as kTlsRefused; here the address usually came from the
  // server, hence kRedirectRefused.
  DavStatus Propfind(const std::string& url, const char* depth, const std::vector<DavProperty>& properties,
                     DavXmlAnswer& answer) {
    // A home on another host (iCloud's) is fine over https; plain http
    // only stays on the loopback address.
    if (!IsAllowedUrl(url)) return DavStatus::kRedirectRefused;
    return SendDavXml(transport_, parser_, scope_, dav::kMethodPropfind, url, depth, PropfindBody(properties),
                      answer);
  }

  // Depth 1 covers the home and its direct members. Collections that are not address books are
  // passed over, and finding none is still kOk.
  DavStatus ListHome(const std::string& home, std::vector<FoundAddressBook>& books) {
    DavXmlAnswer answer;
    const DavStatus status = Propfind(home, "1", {DavProperty::kResourceType, DavProperty::kDisplayName}, answer);
    if (status != DavStatus::kOk) return status;
    std::vector<DavCollection> collections;
    if (!ReadCollections(answer.root, answer.finalUrl, collections)) return DavStatus::kServerError;
    for (const DavCollection& collection : collections) {
      // Hrefs on the same server come back as bare paths, so they are resolved against the address
      // that answered to give the full address callers expect.
      if (collection.isAddressBook) books.push_back({ResolveUrl(answer.finalUrl, collection.href), collection.displayName});
    }
    return DavStatus::kOk;
  }

  HttpTransport& transport_;
  XmlParser& parser_;
  PasswordScope scope_;
};

}  // namespace

std::string DiscoveryStartUrl(std::string_view typed) {
  std::string text = Trimmed(typed);
  // A user and password belong in their own fields, never in an address.
  if (text.empty() || HasUserInfo(text)) return {};
  if (text.find("://") != std::string::npos) return ParseUrl(text) ? text : std::string();
  // "ann@host" becomes "host". With a "/" present the text is left whole, because the "@" may
  // belong to the path, as in "host/ann@x/". "ann@" leaves nothing and gives an empty result.
  const std::size_t at = text.rfind('@');
  if (at != std::string::npos && text.find('/') == std::string::npos) text = text.substr(at + 1);
  if (text.empty()) return {};
  text = "https://" + text;
  return ParseUrl(text) ? text : std::string();
}

DavStatus DiscoverAddressBooks(HttpTransport& transport, XmlParser& parser, std::string_view typed,
                               std::vector<FoundAddressBook>& books) {
  // Cleared before anything can fail, and filled only on the way to kOk, so any other status
  // leaves the list empty.
  books.clear();
  const std::string start = DiscoveryStartUrl(typed);
  if (start.empty()) return DavStatus::kNotFound;
  return Discovery(transport, parser, start).Run(start, books);
}

}  // namespace zentalo::addressbook::sync
