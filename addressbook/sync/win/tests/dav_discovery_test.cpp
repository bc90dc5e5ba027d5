#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addressbook/sync/dav_discovery.h"
#include "addressbook/sync/tests/fake_transport.h"
#include "addressbook/sync/win/xmllite_parser.h"

// Discovery over answers as Radicale and Xandikos give them, and an
// iCloud-like account whose home is on another host.
namespace {

using namespace zentalo::addressbook::sync;
using zentalo::addressbook::sync::testing::FakeTransport;

constexpr char kR[] = "http://127.0.0.1:5232";

void AnswerRadicaleRoot(FakeTransport& t) {
  t.AnswerStatus("PROPFIND", std::string(kR) + "/.well-known/carddav", 301, {{"Location", "/"}}, "Redirected to /");
  t.Answer207("PROPFIND", std::string(kR) + "/",
              "<?xml version='1.0' encoding='utf-8'?>\n<multistatus xmlns=\"DAV:\" "
              "xmlns:CR=\"urn:ietf:params:xml:ns:carddav\"><response><href>/</href><propstat><prop>"
              "<current-user-principal><href>/ann/</href></current-user-principal></prop>"
              "<status>HTTP/1.1 200 OK</status></propstat></response></multistatus>");
}

void AnswerRadicale(FakeTransport& t) {
  AnswerRadicaleRoot(t);
  t.Answer207("PROPFIND", std::string(kR) + "/ann/",
              "<?xml version='1.0' encoding='utf-8'?>\n<multistatus xmlns=\"DAV:\" "
              "xmlns:CR=\"urn:ietf:params:xml:ns:carddav\"><response><href>/ann/</href><propstat><prop>"
              "<current-user-principal><href>/ann/</href></current-user-principal><CR:addressbook-home-set>"
              "<href>/ann/</href></CR:addressbook-home-set><resourcetype><principal /><collection /></resourcetype>"
              "</prop><status>HTTP/1.1 200 OK</status></propstat></response>"
              "<response><href>/ann/book/</href><propstat><prop><resourcetype><CR:addressbook /><collection />"
              "</resourcetype><displayname>Ann's cards</displayname></prop><status>HTTP/1.1 200 OK</status></propstat>"
              "</response><response><href>/ann/cal/</href><propstat><prop><resourcetype><C:calendar "
              "xmlns:C=\"urn:ietf:params:xml:ns:caldav\" /><collection /></resourcetype><displayname>Work</displayname>"
              "</prop><status>HTTP/1.1 200 OK</status></propstat></response></multistatus>");
}

TEST(DavDiscovery, RadicaleFromTheBareHost) {
  FakeTransport transport;
  XmlLiteParser parser;
  AnswerRadicale(transport);
  std::vector<FoundAddressBook> books;
  ASSERT_EQ(DiscoverAddressBooks(transport, parser, kR, books), DavStatus::kOk);
  ASSERT_EQ(books.size(), 1u);
  EXPECT_EQ(books[0].url, std::string(kR) + "/ann/book/");
  EXPECT_EQ(books[0].displayName, "Ann's cards");
  std::vector<std::string> asked;
  for (const HttpRequest& r : transport.requests) asked.push_back(r.url + " " + *FindHeader(r.headers, "Depth"));
  EXPECT_EQ(asked, (std::vector<std::string>{std::string(kR) + "/.well-known/carddav 0", std::string(kR) + "/ 0",
                                             std::string(kR) + "/ann/ 0", std::string(kR) + "/ann/ 1"}));
}

TEST(DavDiscovery, XandikosFromTheBareHost) {
  constexpr char kX[] = "http://127.0.0.1:8080";
  FakeTransport t;
  t.AnswerStatus("PROPFIND", std::string(kX) + "/.well-known/carddav", 302, {{"Location", "/"}}, "302: Found");
  t.Answer207("PROPFIND", std::string(kX) + "/",
              "<ns0:multistatus xmlns:ns0=\"DAV:\"><ns0:response><ns0:href>/</ns0:href><ns0:propstat><ns0:status>"
              "HTTP/1.1 200 OK</ns0:status><ns0:prop><ns0:current-user-principal><ns0:href>/user/</ns0:href>"
              "</ns0:current-user-principal></ns0:prop></ns0:propstat></ns0:response></ns0:multistatus>");
  t.Answer207("PROPFIND", std::string(kX) + "/user/",
              "<ns0:multistatus xmlns:ns0=\"DAV:\" xmlns:ns1=\"urn:ietf:params:xml:ns:carddav\"><ns0:response>"
              "<ns0:href>/user/</ns0:href><ns0:propstat><ns0:status>HTTP/1.1 200 OK</ns0:status><ns0:prop>"
              "<ns1:addressbook-home-set><ns0:href>/user/contacts/</ns0:href></ns1:addressbook-home-set></ns0:prop>"
              "</ns0:propstat></ns0:response></ns0:multistatus>");
  t.Answer207("PROPFIND", std::string(kX) + "/user/contacts/",
              "<ns0:multistatus xmlns:ns0=\"DAV:\" xmlns:ns1=\"urn:ietf:params:xml:ns:carddav\"><ns0:response>"
              "<ns0:href>/user/contacts/</ns0:href><ns0:propstat><ns0:status>HTTP/1.1 200 OK</ns0:status><ns0:prop>"
              "<ns0:resourcetype><ns0:collection /></ns0:resourcetype></ns0:prop></ns0:propstat></ns0:response>"
              "<ns0:response><ns0:href>/user/contacts/addressbook/</ns0:href><ns0:propstat><ns0:status>HTTP/1.1 200 OK"
              "</ns0:status><ns0:prop><ns0:resourcetype><ns0:collection /><ns1:addressbook /></ns0:resourcetype>"
              "<ns0:displayname>My Contacts</ns0:displayname></ns0:prop></ns0:propstat></ns0:response>"
              "</ns0:multistatus>");
  XmlLiteParser parser;
  std::vector<FoundAddressBook> books;
  ASSERT_EQ(DiscoverAddressBooks(t, parser, kX, books), DavStatus::kOk);
  ASSERT_EQ(books.size(), 1u);
  EXPECT_EQ(books[0].url, std::string(kX) + "/user/contacts/addressbook/");
  EXPECT_EQ(books[0].displayName, "My Contacts");
}

// iCloud's way: the home of the address books on a host of its own.
void AnswerICloud(FakeTransport& t, const std::string& home) {
  t.AnswerStatus("PROPFIND", "https://contacts.icloud.com/.well-known/carddav", 301,
                 {{"Location", "https://contacts.icloud.com/"}});
  t.Answer207("PROPFIND", "https://contacts.icloud.com/",
              "<multistatus xmlns=\"DAV:\"><response><href>/</href><propstat><prop><current-user-principal>"
              "<href>/1234/principal/</href></current-user-principal></prop><status>HTTP/1.1 200 OK</status>"
              "</propstat></response></multistatus>");
  t.Answer207("PROPFIND", "https://contacts.icloud.com/1234/principal/",
              "<multistatus xmlns=\"DAV:\"><response><href>/1234/principal/</href><propstat><prop>"
              "<addressbook-home-set xmlns=\"urn:ietf:params:xml:ns:carddav\"><href xmlns=\"DAV:\">" +
                  home + "</href></addressbook-home-set></prop><status>HTTP/1.1 200 OK</status></propstat>"
                  "</response></multistatus>");
  t.Answer207("PROPFIND", home,
              "<multistatus xmlns=\"DAV:\"><response><href>/1234/carddavhome/card/</href><propstat><prop>"
              "<resourcetype><collection/><addressbook xmlns=\"urn:ietf:params:xml:ns:carddav\"/></resourcetype>"
              "<displayname>card</displayname></prop><status>HTTP/1.1 200 OK</status></propstat></response>"
              "</multistatus>");
}

TEST(DavDiscovery, AHomeOnAnotherHostOverHttps) {
  FakeTransport t;
  AnswerICloud(t, "https://p42-contacts.icloud.com:443/1234/carddavhome/");
  XmlLiteParser parser;
  std::vector<FoundAddressBook> books;
  ASSERT_EQ(DiscoverAddressBooks(t, parser, "ann@icloud.com", books), DavStatus::kNotFound)
      << "the e-mail's domain has no service here";
  ASSERT_EQ(DiscoverAddressBooks(t, parser, "contacts.icloud.com", books), DavStatus::kOk);
  ASSERT_EQ(books.size(), 1u);
  EXPECT_EQ(books[0].url, "https://p42-contacts.icloud.com/1234/carddavhome/card/");
}

// Each request as "url" with " +password" when it carried the account's
// Authorization.
std::vector<std::string> Sent(const FakeTransport& t) {
  std::vector<std::string> sent;
  for (const HttpRequest& r : t.requests) {
    sent.push_back(r.url + (FindHeader(r.headers, "Authorization") != nullptr ? " +password" : ""));
  }
  return sent;
}

// The password goes to the host typed once it asks, and to the home on
// another host of the same domain once that host asks; never first.
TEST(DavDiscovery, ThePasswordFollowsToTheHomeOfTheSameDomainOnlyWhenAsked) {
  const std::string home = "https://p42-contacts.icloud.com:443/1234/carddavhome/";
  FakeTransport t;
  AnswerICloud(t, home);
  t.AskForPassword("https://contacts.icloud.com");
  t.AskForPassword("https://p42-contacts.icloud.com:443");
  XmlLiteParser parser;
  std::vector<FoundAddressBook> books;
  ASSERT_EQ(DiscoverAddressBooks(t, parser, "contacts.icloud.com", books), DavStatus::kOk);
  ASSERT_EQ(books.size(), 1u);
  EXPECT_EQ(books[0].url, "https://p42-contacts.icloud.com/1234/carddavhome/card/");
  EXPECT_EQ(Sent(t), (std::vector<std::string>{
                         "https://contacts.icloud.com/.well-known/carddav",
                         "https://contacts.icloud.com/.well-known/carddav +password",
                         "https://contacts.icloud.com/ +password",
                         "https://contacts.icloud.com/1234/principal/ +password",
                         home,
                         home + " +password",
                     }));
}

// A home another domain names: asked without the password, and a 401 there
// is an address that is not safe, not a refused password.
TEST(DavDiscovery, AHomeOnAnotherDomainGetsNoPassword) {
  const std::string home = "https://contacts.example.net/1234/carddavhome/";
  FakeTransport t;
  AnswerICloud(t, home);
  t.AskForPassword("https://contacts.icloud.com");
  t.AskForPassword("https://contacts.example.net");
  XmlLiteParser parser;
  std::vector<FoundAddressBook> books;
  EXPECT_EQ(DiscoverAddressBooks(t, parser, "contacts.icloud.com", books), DavStatus::kRedirectRefused);
  EXPECT_TRUE(books.empty());
  ASSERT_FALSE(t.requests.empty());
  EXPECT_EQ(Sent(t).back(), home);
  for (const std::string& sent : Sent(t)) {
    if (sent.find("example.net") != std::string::npos) {
      EXPECT_EQ(sent.find("+password"), std::string::npos) << sent;
    }
  }
}

// An e-mail address's domain gets the password only once it asks, and a
// service of another domain it sends Find to never does: a domain whose
// web server has no service never sees it.
TEST(DavDiscovery, AnEmailsDomainGetsNoPasswordUnasked) {
  FakeTransport t;
  XmlLiteParser parser;
  std::vector<FoundAddressBook> books;
  EXPECT_EQ(DiscoverAddressBooks(t, parser, "ann@example.org", books), DavStatus::kNotFound);
  EXPECT_EQ(Sent(t), (std::vector<std::string>{"https://example.org/.well-known/carddav", "https://example.org/"}));

  FakeTransport hosted;
  hosted.AnswerStatus("PROPFIND", "https://example.org/.well-known/carddav", 301,
                      {{"Location", "https://carddav.provider.example/"}});
  hosted.AskForPassword("https://carddav.provider.example");
  EXPECT_EQ(DiscoverAddressBooks(hosted, parser, "ann@example.org", books), DavStatus::kRedirectRefused);
  EXPECT_EQ(Sent(hosted), (std::vector<std::string>{"https://example.org/.well-known/carddav",
                                                    "https://carddav.provider.example/"}));
}

TEST(DavDiscovery, ABookAddressIsTheAnswerItself) {
  FakeTransport t;
  t.Answer207("PROPFIND", "https://dav.example.com/ann/book/",
              "<d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:response><d:href>"
              "/ann/book/</d:href><d:propstat><d:prop><d:resourcetype><d:collection/><c:addressbook/></d:resourcetype>"
              "<d:displayname>Book</d:displayname></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
              "</d:response></d:multistatus>");
  XmlLiteParser parser;
  std::vector<FoundAddressBook> books;
  ASSERT_EQ(DiscoverAddressBooks(t, parser, "https://dav.example.com/ann/book/", books), DavStatus::kOk);
  ASSERT_EQ(books.size(), 1u);
  EXPECT_EQ(books[0].url, "https://dav.example.com/ann/book/");
  EXPECT_EQ(books[0].displayName, "Book");
  EXPECT_EQ(t.requests.size(), 1u);
}

TEST(DavDiscovery, RefusalsEndTheSearch) {
  const struct {
    const char* what;
    const char* typed;
    FakeTransport::Answer wellKnown;
    DavStatus expected;
  } cases[] = {
      {"password", "https://dav.example.com", {TransportOutcome::kOk, {401, {}, ""}}, DavStatus::kPasswordRefused},
      {"certificate", "dav.example.com", {TransportOutcome::kTlsRefused, {}}, DavStatus::kTlsRefused},
      {"down", "dav.example.com", {TransportOutcome::kUnreachable, {}}, DavStatus::kUnreachable},
      {"to plain http", "dav.example.com",
       {TransportOutcome::kOk, {301, {{"Location", "http://dav.example.com/"}}, ""}}, DavStatus::kRedirectRefused},
      {"plain http typed", "http://dav.example.com", {TransportOutcome::kOk, {207, {}, ""}}, DavStatus::kTlsRefused},
      {"nothing there", "dav.example.com", {TransportOutcome::kOk, {404, {}, ""}}, DavStatus::kNotFound},
  };
  for (const auto& c : cases) {
    FakeTransport t;
    t.Add("PROPFIND", std::string(c.typed).find("://") == std::string::npos
                          ? "https://" + std::string(c.typed) + "/.well-known/carddav"
                          : std::string(c.typed) + "/.well-known/carddav",
          c.wellKnown);
    XmlLiteParser parser;
    std::vector<FoundAddressBook> books;
    EXPECT_EQ(DiscoverAddressBooks(t, parser, c.typed, books), c.expected) << c.what;
    EXPECT_TRUE(books.empty());
  }
}

TEST(DavDiscovery, APlainHttpHomeElsewhereIsRefused) {
  FakeTransport t;
  AnswerRadicaleRoot(t);
  t.Answer207("PROPFIND", std::string(kR) + "/ann/",
              "<multistatus xmlns=\"DAV:\"><response><href>/ann/</href><propstat><prop><addressbook-home-set "
              "xmlns=\"urn:ietf:params:xml:ns:carddav\"><href xmlns=\"DAV:\">http://elsewhere.example/ann/</href>"
              "</addressbook-home-set></prop><status>HTTP/1.1 200 OK</status></propstat></response></multistatus>");
  XmlLiteParser parser;
  std::vector<FoundAddressBook> books;
  EXPECT_EQ(DiscoverAddressBooks(t, parser, kR, books), DavStatus::kRedirectRefused);
  for (const HttpRequest& r : t.requests) EXPECT_EQ(r.url.find("elsewhere"), std::string::npos);
}

}  // namespace
