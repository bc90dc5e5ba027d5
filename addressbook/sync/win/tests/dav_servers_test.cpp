#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "addressbook/sync/carddav_protocol.h"
#include "addressbook/sync/dav_discovery.h"
#include "addressbook/sync/dav_names.h"
#include "addressbook/sync/dav_url.h"
#include "addressbook/sync/http_dav_server.h"
#include "addressbook/sync/win/winhttp_transport.h"
#include "addressbook/sync/win/xmllite_parser.h"
#include "platform/environment.h"

// HttpDavServer, WinHTTP and XmlLite against real Radicale and Xandikos,
// started on 127.0.0.1 by tests/support/with-carddav-servers, whose
// addresses arrive in the environment (Wine passes it on).
namespace {

using namespace zentalo::addressbook::sync;

std::string Env(const char* name) { return zentalo::platform::EnvironmentVariable(name); }

bool HasServers() { return !Env("ZENTALO_RADICALE_URL").empty() && !Env("ZENTALO_XANDIKOS_URL").empty(); }

std::string Card(const std::string& uid, const std::string& name) {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + name + "\r\nN:" + name +
         ";;;;\r\nTEL;TYPE=WORK:+44 20 7946 0000\r\nEND:VCARD\r\n";
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

const CardRef* Find(const std::vector<CardRef>& list, const std::string& href) {
  for (const CardRef& ref : list) {
    if (ref.href == href) return &ref;
  }
  return nullptr;
}

// The whole life of one card in `bookUrl`, as the sync drives it.
void ExerciseBook(const char* server, HttpTransport& transport, XmlParser& parser, const std::string& bookUrl) {
  SCOPED_TRACE(server);
  HttpDavServer dav(transport, parser, bookUrl);
  AddressBookState state;
  ASSERT_EQ(dav.Describe(state), DavStatus::kOk);
  EXPECT_FALSE(state.syncToken.empty());
  std::cout << "[" << server << "] ctag " << state.ctag << ", token " << state.syncToken << ", vCard 4 "
            << state.vcard4 << "\n";

  ChangesSince start;
  ASSERT_EQ(dav.ChangesSinceToken("", start), DavStatus::kOk);
  EXPECT_TRUE(start.changed.empty());
  EXPECT_FALSE(start.token.empty());

  const std::string href = ParseUrl(bookUrl)->path + "zentalo-ann.vcf";
  std::string created;
  ASSERT_EQ(dav.Create(href, Card("zentalo-ann", "Ann Example"), created), DavStatus::kOk);
  std::string again;
  EXPECT_EQ(dav.Create(href, Card("zentalo-ann", "Ann Again"), again), DavStatus::kPreconditionFailed);

  std::vector<CardRef> listed;
  ASSERT_EQ(dav.ListCards(listed), DavStatus::kOk);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].href, href);
  std::cout << "[" << server << "] ETag after create: '" << created << "', listed '" << listed[0].etag << "'\n";
  if (!created.empty()) {
    EXPECT_EQ(created, listed[0].etag);
  }
  const std::string firstEtag = listed[0].etag;

  std::string updated;
  ASSERT_EQ(dav.Update(href, firstEtag, Card("zentalo-ann", "Ann Changed"), updated), DavStatus::kOk);
  std::cout << "[" << server << "] ETag after update: '" << updated << "'\n";
  std::string stale;
  EXPECT_EQ(dav.Update(href, firstEtag, Card("zentalo-ann", "Ann Stale"), stale), DavStatus::kPreconditionFailed);

  ChangesSince changes;
  ASSERT_EQ(dav.ChangesSinceToken(start.token, changes), DavStatus::kOk);
  const CardRef* changed = Find(changes.changed, href);
  ASSERT_NE(changed, nullptr);
  EXPECT_NE(changed->etag, firstEtag);
  if (!updated.empty()) {
    EXPECT_EQ(changed->etag, updated);
  }
  EXPECT_TRUE(changes.removed.empty());
  EXPECT_NE(changes.token, start.token);

  const std::string missing = ParseUrl(bookUrl)->path + "zentalo-nobody.vcf";
  MultigetResult got;
  ASSERT_EQ(dav.Multiget({href, missing}, got), DavStatus::kOk);
  ASSERT_EQ(got.cards.size(), 1u);
  EXPECT_EQ(got.cards[0].href, href);
  EXPECT_EQ(got.cards[0].etag, changed->etag);
  EXPECT_NE(got.cards[0].vcard.find("\r\nFN:Ann Changed\r\n"), std::string::npos) << got.cards[0].vcard;
  EXPECT_EQ(got.cards[0].vcard.find('\n', 0) - 1, got.cards[0].vcard.find('\r', 0)) << "lines end in CR LF";
  EXPECT_TRUE(Contains(got.missing, missing));
  if (got.cards[0].vcard != Card("zentalo-ann", "Ann Changed")) {
    std::cout << "[" << server << "] the card came back rewritten:\n" << got.cards[0].vcard;
  }

  EXPECT_EQ(dav.Remove(href, firstEtag), DavStatus::kPreconditionFailed);
  ASSERT_EQ(dav.Remove(href, changed->etag), DavStatus::kOk);
  ChangesSince removal;
  ASSERT_EQ(dav.ChangesSinceToken(changes.token, removal), DavStatus::kOk);
  EXPECT_TRUE(Contains(removal.removed, href));
  EXPECT_EQ(Find(removal.changed, href), nullptr);

  ChangesSince refused;
  EXPECT_EQ(dav.ChangesSinceToken(changes.token + "-unknown", refused), DavStatus::kTokenRejected);
}

TEST(CardDavServers, RadicaleFromDiscoveryToRemoval) {
  if (!HasServers()) GTEST_SKIP() << "run inside tests/support/with-carddav-servers";
  const std::string host = Env("ZENTALO_RADICALE_URL");
  WinHttpTransport transport(Env("ZENTALO_RADICALE_USER"), Env("ZENTALO_RADICALE_PASSWORD"), nullptr);
  XmlLiteParser parser;
  // A new account has a home and no address book: make one, as a user's
  // first sync would find it made by the server's web page.
  // (Other tests of the same run may have made address books of their own.)
  std::vector<FoundAddressBook> books;
  ASSERT_EQ(DiscoverAddressBooks(transport, parser, host, books), DavStatus::kOk);
  const auto named = [&books](const std::string& url) {
    for (const FoundAddressBook& book : books) {
      if (book.url == url) return &book;
    }
    return static_cast<const FoundAddressBook*>(nullptr);
  };
  EXPECT_EQ(named(host + "/ann/zentalo/"), nullptr);
  HttpResponse made;
  ASSERT_EQ(transport.Send({dav::kMethodMkcol, host + "/ann/zentalo/",
                            {{dav::kHeaderContentType, dav::kXmlContent}}, MakeAddressBookBody("Zentalo test"), true},
                           made),
            TransportOutcome::kOk);
  ASSERT_EQ(made.status, 201) << made.body;

  ASSERT_EQ(DiscoverAddressBooks(transport, parser, host, books), DavStatus::kOk);
  const FoundAddressBook* book = named(host + "/ann/zentalo/");
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->displayName, "Zentalo test");
  ExerciseBook("Radicale", transport, parser, book->url);
}

TEST(CardDavServers, XandikosFromDiscoveryToRemoval) {
  if (!HasServers()) GTEST_SKIP() << "run inside tests/support/with-carddav-servers";
  const std::string host = Env("ZENTALO_XANDIKOS_URL");
  WinHttpTransport transport("", "", nullptr);
  XmlLiteParser parser;
  std::vector<FoundAddressBook> books;
  ASSERT_EQ(DiscoverAddressBooks(transport, parser, host, books), DavStatus::kOk);
  const std::string standard = host + "/user/contacts/addressbook/";
  ASSERT_TRUE(std::any_of(books.begin(), books.end(),
                          [&standard](const FoundAddressBook& book) { return book.url == standard; }));
  ExerciseBook("Xandikos", transport, parser, standard);
}

TEST(CardDavServers, AWrongPasswordIsPasswordRefused) {
  if (!HasServers()) GTEST_SKIP() << "run inside tests/support/with-carddav-servers";
  const std::string host = Env("ZENTALO_RADICALE_URL");
  WinHttpTransport transport(Env("ZENTALO_RADICALE_USER"), "not-" + Env("ZENTALO_RADICALE_PASSWORD"), nullptr);
  XmlLiteParser parser;
  std::vector<FoundAddressBook> books;
  EXPECT_EQ(DiscoverAddressBooks(transport, parser, host, books), DavStatus::kPasswordRefused);
  HttpDavServer dav(transport, parser, host + "/ann/");
  AddressBookState state;
  EXPECT_EQ(dav.Describe(state), DavStatus::kPasswordRefused);
}

// A self-signed certificate on the loopback address: refused, with no way
// around it.
TEST(CardDavServers, AnUntrustedCertificateIsRefused) {
  if (!HasServers()) GTEST_SKIP() << "run inside tests/support/with-carddav-servers";
  const std::string url = Env("ZENTALO_UNTRUSTED_TLS_URL");
  ASSERT_FALSE(url.empty());
  WinHttpTransport transport("ann", "pw", nullptr);
  HttpResponse response;
  EXPECT_EQ(transport.Send({"GET", url + "/", {}, ""}, response), TransportOutcome::kTlsRefused);
  XmlLiteParser parser;
  HttpDavServer dav(transport, parser, url + "/ann/book/");
  AddressBookState state;
  EXPECT_EQ(dav.Describe(state), DavStatus::kTlsRefused);
  std::vector<FoundAddressBook> books;
  EXPECT_EQ(DiscoverAddressBooks(transport, parser, url, books), DavStatus::kTlsRefused);
}

}  // namespace
