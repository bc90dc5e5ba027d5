#include "addressbook/sync/win/http_sync_services.h"

#include <utility>

#include "addressbook/sync/dav_discovery.h"
#include "addressbook/sync/http_dav_server.h"
#include "addressbook/sync/win/winhttp_transport.h"
#include "addressbook/sync/win/xmllite_parser.h"

namespace zentalo::addressbook::sync {

namespace {

// One sync's connection: the transport, the parser and the address book
// over them, going together.
class OwnedHttpDavServer final : public DavServer {
 public:
  OwnedHttpDavServer(const SyncAccount& account, const std::string& password, const CancelFlag& cancel,
                     ChallengeMemory& challenges)
      : transport_(account.userName, password, &cancel),
        server_(transport_, parser_, account.addressBook, &challenges) {}

  bool ok() const { return transport_.ok() && parser_.ok(); }

  DavStatus Describe(AddressBookState& state) override { return server_.Describe(state); }
  DavStatus ChangesSinceToken(const std::string& token, ChangesSince& changes) override {
    return server_.ChangesSinceToken(token, changes);
  }
  DavStatus ListCards(std::vector<CardRef>& cards) override { return server_.ListCards(cards); }
  DavStatus Multiget(const std::vector<std::string>& hrefs, MultigetResult& result) override {
    return server_.Multiget(hrefs, result);
  }
  DavStatus Create(const std::string& href, const std::string& vcard, std::string& etag) override {
    return server_.Create(href, vcard, etag);
  }
  DavStatus Update(const std::string& href, const std::string& etag, const std::string& vcard,
                   std::string& newEtag) override {
    return server_.Update(href, etag, vcard, newEtag);
  }
  DavStatus Remove(const std::string& href, const std::string& etag) override { return server_.Remove(href, etag); }

 private:
  WinHttpTransport transport_;
  XmlLiteParser parser_;
  HttpDavServer server_;
};

}  // namespace

std::unique_ptr<DavServer> HttpDavServerFactory::Open(const SyncAccount& account, const std::string& password,
                                                      const CancelFlag& cancel) {
  auto server = std::make_unique<OwnedHttpDavServer>(account, password, cancel, challenges_);
  if (!server->ok()) return nullptr;
  return server;
}

DavStatus HttpAddressBookFinder::Find(const std::string& server, const std::string& userName,
                                      const std::string& password, std::vector<FoundAddressBook>& found,
                                      const CancelFlag& cancel) {
  WinHttpTransport transport(userName, password, &cancel);
  XmlLiteParser parser;
  if (!transport.ok() || !parser.ok()) return DavStatus::kServerError;
  return DiscoverAddressBooks(transport, parser, server, found);
}

}  // namespace zentalo::addressbook::sync
