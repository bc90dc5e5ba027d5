#pragma once

#include <string>
#include <vector>

#include "addressbook/sync/dav_server.h"
#include "addressbook/sync/http_transport.h"
#include "addressbook/sync/password_scope.h"
#include "addressbook/sync/xml_tree.h"

// DavServer over HTTP (Zentalo's own sync): each call is one or a few
// requests through `transport`, their XML answers read with `parser`.
// Redirects are followed as dav_exchange.h allows. Hrefs the server sends
// relative are resolved against the address book's URL. The address book's
// answers are read response by response as they are parsed, never held as
// a whole tree. The password goes to the address book's host alone, once it
// asked (password_scope.h).
namespace zentalo::addressbook::sync {

class HttpDavServer final : public DavServer {
 public:
  // `bookUrl`: the address book collection's full address. The transport
  // and the parser (and `challenges`, when given) must outlive this
  // object. `challenges` remembers the hosts that asked for the password
  // beyond this object's life (the syncs of one run share one), so that
  // only a run's first request to a host goes without the password and
  // gets the 401; without it, this object's first.
  HttpDavServer(HttpTransport& transport, XmlParser& parser, std::string bookUrl,
                ChallengeMemory* challenges = nullptr);

  DavStatus Describe(AddressBookState& state) override;
  DavStatus ChangesSinceToken(const std::string& token, ChangesSince& changes) override;
  DavStatus ListCards(std::vector<CardRef>& cards) override;
  // More than kMultigetBatch hrefs go in several requests; an answer beyond
  // the transport's limit, the parser's or the memory there is to read it
  // is asked for again in halves, down to one card, which is then put in
  // tooLarge.
  DavStatus Multiget(const std::vector<std::string>& hrefs, MultigetResult& result) override;
  DavStatus Create(const std::string& href, const std::string& vcard, std::string& etag) override;
  DavStatus Update(const std::string& href, const std::string& etag, const std::string& vcard,
                   std::string& newEtag) override;
  DavStatus Remove(const std::string& href, const std::string& etag) override;

 private:
  DavStatus Send(HttpRequest request, HttpResponse& response);
  DavStatus MultigetPart(const std::vector<std::string>& hrefs, std::size_t begin, std::size_t end,
                         MultigetResult& result);
  DavStatus Put(const std::string& href, const char* conditionHeader, const std::string& condition,
                const std::string& vcard, std::string& etag);
  std::string UrlOf(const std::string& href) const;

  HttpTransport& transport_;
  XmlParser& parser_;
  std::string bookUrl_;
  PasswordScope scope_;
};

}  // namespace zentalo::addressbook::sync
