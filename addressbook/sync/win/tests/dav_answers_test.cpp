#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "addressbook/sync/dav_names.h"
#include "addressbook/sync/http_dav_server.h"
#include "addressbook/sync/tests/fake_transport.h"
#include "addressbook/sync/win/xmllite_parser.h"

// HttpDavServer with the real XmlLite reading answers as Radicale 3 and
// Xandikos 0.2 give them (taken from the servers, tokens shortened).
namespace {

using namespace zentalo::addressbook::sync;
using zentalo::addressbook::sync::testing::FakeTransport;

constexpr char kRadicaleBook[] = "http://127.0.0.1:5232/ann/book/";
constexpr char kXandikosBook[] = "http://127.0.0.1:8080/user/contacts/addressbook/";
constexpr char kNextcloudBook[] = "http://127.0.0.1:8081/remote.php/dav/addressbooks/users/ann/contacts/";

constexpr char kRadicaleDescribe[] =
    "<?xml version='1.0' encoding='utf-8'?>\n<multistatus xmlns=\"DAV:\" xmlns:CR=\"urn:ietf:params:xml:ns:carddav\" "
    "xmlns:CS=\"http://calendarserver.org/ns/\"><response><href>/ann/book/</href><propstat><prop>"
    "<CS:getctag>\"4b619b80\"</CS:getctag><sync-token>http://radicale.org/ns/sync/15b47114</sync-token></prop>"
    "<status>HTTP/1.1 200 OK</status></propstat><propstat><prop><CR:supported-address-data /></prop>"
    "<status>HTTP/1.1 404 Not Found</status></propstat></response></multistatus>";
constexpr char kXandikosDescribe[] =
    "<ns0:multistatus xmlns:ns0=\"DAV:\" xmlns:ns1=\"http://calendarserver.org/ns/\" "
    "xmlns:ns2=\"urn:ietf:params:xml:ns:carddav\"><ns0:response><ns0:href>/user/contacts/addressbook/</ns0:href>"
    "<ns0:propstat><ns0:status>HTTP/1.1 200 OK</ns0:status><ns0:prop><ns1:getctag>11f13bbd</ns1:getctag>"
    "<ns0:sync-token>11f13bbd</ns0:sync-token><ns2:supported-address-data><ns2:content-type "
    "content-type=\"text/vcard\" version=\"3.0\" /></ns2:supported-address-data></ns0:prop></ns0:propstat>"
    "</ns0:response></ns0:multistatus>";
// As the CardDAV standard writes it (and Nextcloud sends it).
constexpr char kVcard4Describe[] =
    "<?xml version=\"1.0\"?>\n<d:multistatus xmlns:d=\"DAV:\" xmlns:card=\"urn:ietf:params:xml:ns:carddav\">"
    "<d:response><d:href>/ann/book/</d:href><d:propstat><d:prop><d:sync-token>http://s/ns/sync/9</d:sync-token>"
    "<card:supported-address-data><card:address-data-type content-type=\"text/vcard\" version=\"3.0\"/>"
    "<card:address-data-type content-type=\"text/vcard\" version=\"4.0\"/></card:supported-address-data>"
    "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>";

struct Fixture {
  FakeTransport transport;
  XmlLiteParser parser;
};

void ExpectXmlRequest(const HttpRequest& request, const char* method, const char* depth) {
  EXPECT_EQ(request.method, method);
  ASSERT_NE(FindHeader(request.headers, dav::kHeaderContentType), nullptr);
  EXPECT_EQ(*FindHeader(request.headers, dav::kHeaderContentType), "application/xml; charset=utf-8");
  ASSERT_NE(FindHeader(request.headers, dav::kHeaderDepth), nullptr);
  EXPECT_EQ(*FindHeader(request.headers, dav::kHeaderDepth), depth);
}

TEST(DavAnswers, DescribeReadsCtagTokenAndVcardVersion) {
  const struct {
    const char* book;
    const char* answer;
    const char* ctag;
    const char* token;
    bool vcard4;
  } cases[] = {
      {kRadicaleBook, kRadicaleDescribe, "\"4b619b80\"", "http://radicale.org/ns/sync/15b47114", false},
      {kXandikosBook, kXandikosDescribe, "11f13bbd", "11f13bbd", false},
      {kRadicaleBook, kVcard4Describe, "", "http://s/ns/sync/9", true},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.transport.Answer207("PROPFIND", c.book, c.answer);
    HttpDavServer server(f.transport, f.parser, c.book);
    AddressBookState state;
    ASSERT_EQ(server.Describe(state), DavStatus::kOk) << c.answer;
    EXPECT_EQ(state.ctag, c.ctag);
    EXPECT_EQ(state.syncToken, c.token);
    EXPECT_EQ(state.vcard4, c.vcard4);
    ASSERT_EQ(f.transport.requests.size(), 1u);
    ExpectXmlRequest(f.transport.requests[0], "PROPFIND", "0");
    // What was asked for, read back by namespace.
    XmlElement body;
    std::string error;
    ASSERT_TRUE(f.parser.Parse(f.transport.requests[0].body, body, error)) << error;
    const XmlElement* prop = body.Child(dav::kDav, dav::kProp);
    ASSERT_NE(prop, nullptr);
    EXPECT_NE(prop->Child(dav::kCalendarServer, dav::kGetCtag), nullptr);
    EXPECT_NE(prop->Child(dav::kDav, dav::kSyncToken), nullptr);
    EXPECT_NE(prop->Child(dav::kCardDav, dav::kSupportedAddressData), nullptr);
  }
}

TEST(DavAnswers, SyncCollectionGivesChangedRemovedTokenAndParts) {
  const struct {
    const char* what;
    const char* book;
    const char* answer;
    std::vector<std::string> changed;  // href and etag, alternating
    std::vector<std::string> removed;
    const char* token;
    bool more;
  } cases[] = {
      {"Radicale, from the start", kRadicaleBook,
       "<?xml version='1.0' encoding='utf-8'?>\n<multistatus xmlns=\"DAV:\"><sync-token>http://radicale.org/ns/sync/"
       "15b4</sync-token><response><href>/ann/book/u1.vcf</href><propstat><prop><getetag>\"d926\"</getetag></prop>"
       "<status>HTTP/1.1 200 OK</status></propstat></response></multistatus>",
       {"/ann/book/u1.vcf", "\"d926\""}, {}, "http://radicale.org/ns/sync/15b4", false},
      {"Radicale, a removal", kRadicaleBook,
       "<?xml version='1.0' encoding='utf-8'?>\n<multistatus xmlns=\"DAV:\"><sync-token>http://radicale.org/ns/sync/"
       "77</sync-token><response><href>/ann/book/u1.vcf</href><status>HTTP/1.1 404 Not Found</status></response>"
       "<response><href>/ann/book/u2.vcf</href><propstat><prop><getetag>\"e2\"</getetag></prop>"
       "<status>HTTP/1.1 200 OK</status></propstat></response></multistatus>",
       {"/ann/book/u2.vcf", "\"e2\""}, {"/ann/book/u1.vcf"}, "http://radicale.org/ns/sync/77", false},
      {"Xandikos, token after the responses", kXandikosBook,
       "<ns0:multistatus xmlns:ns0=\"DAV:\"><ns0:response><ns0:href>/user/contacts/addressbook/u1.vcf</ns0:href>"
       "<ns0:propstat><ns0:status>HTTP/1.1 200 OK</ns0:status><ns0:prop><ns0:getetag>\"21c8\"</ns0:getetag>"
       "</ns0:prop></ns0:propstat></ns0:response><ns0:response><ns0:href>/user/contacts/addressbook/old.vcf"
       "</ns0:href><ns0:status>HTTP/1.1 404 Not Found</ns0:status></ns0:response>"
       "<ns0:sync-token>11f1</ns0:sync-token></ns0:multistatus>",
       {"/user/contacts/addressbook/u1.vcf", "\"21c8\""}, {"/user/contacts/addressbook/old.vcf"}, "11f1", false},
      {"cut short, relative and full hrefs", kRadicaleBook,
       "<D:multistatus xmlns:D=\"DAV:\"><D:response><D:href>a%20b.vcf</D:href><D:propstat><D:prop>"
       "<D:getetag>W/\"1\"</D:getetag></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>"
       "<D:response><D:href>http://127.0.0.1:5232/ann/book/c.vcf</D:href><D:propstat><D:prop><D:getetag>\"2\""
       "</D:getetag></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>"
       "<D:response><D:href>/ann/book</D:href><D:status>HTTP/1.1 507 Insufficient Storage</D:status></D:response>"
       "<D:sync-token>http://s/sync/3</D:sync-token></D:multistatus>",
       {"/ann/book/a%20b.vcf", "W/\"1\"", "/ann/book/c.vcf", "\"2\""}, {}, "http://s/sync/3", true},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.transport.Answer207("REPORT", c.book, c.answer);
    HttpDavServer server(f.transport, f.parser, c.book);
    ChangesSince changes;
    ASSERT_EQ(server.ChangesSinceToken("prev-token", changes), DavStatus::kOk) << c.what;
    std::vector<std::string> changed;
    for (const CardRef& ref : changes.changed) {
      changed.push_back(ref.href);
      changed.push_back(ref.etag);
    }
    EXPECT_EQ(changed, c.changed) << c.what;
    EXPECT_EQ(changes.removed, c.removed) << c.what;
    EXPECT_EQ(changes.token, c.token) << c.what;
    EXPECT_EQ(changes.more, c.more) << c.what;
    ExpectXmlRequest(f.transport.requests.at(0), "REPORT", "0");
    EXPECT_NE(f.transport.requests[0].body.find("<d:sync-token>prev-token</d:sync-token>"), std::string::npos);
  }
}

TEST(DavAnswers, EveryWayOfRefusingTheTokenIsTokenRejected) {
  const struct {
    const char* what;
    int status;
    const char* contentType;
    const char* body;
    DavStatus expected;
  } cases[] = {
      {"Radicale", 403, "text/xml; charset=utf-8",
       "<?xml version='1.0' encoding='utf-8'?>\n<error xmlns=\"DAV:\"><valid-sync-token /></error>",
       DavStatus::kTokenRejected},
      {"Xandikos", 500, "text/plain; charset=utf-8", "500 Internal Server Error\n\nServer got itself in trouble",
       DavStatus::kTokenRejected},
      {"409, no body", 409, "text/plain", "", DavStatus::kTokenRejected},
      {"valid-sync-token with 400", 400, "application/xml",
       "<d:error xmlns:d=\"DAV:\"><d:valid-sync-token/></d:error>", DavStatus::kTokenRejected},
      {"no such report", 403, "application/xml", "<d:error xmlns:d=\"DAV:\"><d:supported-report/></d:error>",
       DavStatus::kUnsupported},
      // Sabre (Nextcloud) adds its own elements beside the condition.
      {"Sabre, no such report", 403, "application/xml; charset=utf-8",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<D:error xmlns:D=\"DAV:\" xmlns:s=\"http://sabredav.org/ns\">"
       "<s:exception>Sabre\\DAV\\Exception\\ReportNotSupported</s:exception><s:message>not supported</s:message>"
       "<D:supported-report/></D:error>",
       DavStatus::kUnsupported},
      {"Sabre, stale token", 403, "application/xml; charset=utf-8",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<D:error xmlns:D=\"DAV:\" xmlns:s=\"http://sabredav.org/ns\">"
       "<s:exception>Sabre\\DAV\\Exception\\InvalidSyncToken</s:exception><D:valid-sync-token/></D:error>",
       DavStatus::kTokenRejected},
      {"wrong password", 401, "text/plain", "Access to the requested resource forbidden.",
       DavStatus::kPasswordRefused},
      {"no multistatus", 200, "text/html", "<html/>", DavStatus::kServerError},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.transport.AnswerStatus("REPORT", kRadicaleBook, c.status, {{"Content-Type", c.contentType}}, c.body);
    HttpDavServer server(f.transport, f.parser, kRadicaleBook);
    ChangesSince changes;
    EXPECT_EQ(server.ChangesSinceToken("http://radicale.org/ns/sync/old", changes), c.expected) << c.what;
  }
}

TEST(DavAnswers, ListCardsLeavesOutTheBookItself) {
  Fixture f;
  f.transport.Answer207(
      "PROPFIND", kRadicaleBook,
      "<?xml version='1.0' encoding='utf-8'?>\n<multistatus xmlns=\"DAV:\" xmlns:CR=\"urn:ietf:params:xml:ns:carddav\">"
      "<response><href>/ann/book/</href><propstat><prop><resourcetype><CR:addressbook /><collection /></resourcetype>"
      "<getetag>\"book\"</getetag></prop><status>HTTP/1.1 200 OK</status></propstat></response>"
      "<response><href>/ann/book/u1.vcf</href><propstat><prop><resourcetype /><getetag>\"e1\"</getetag></prop>"
      "<status>HTTP/1.1 200 OK</status></propstat></response>"
      "<response><href>/ann/book/u2.vcf</href><propstat><prop><resourcetype /><getetag>\"e2\"</getetag></prop>"
      "<status>HTTP/1.1 200 OK</status></propstat></response></multistatus>");
  HttpDavServer server(f.transport, f.parser, kRadicaleBook);
  std::vector<CardRef> cards;
  ASSERT_EQ(server.ListCards(cards), DavStatus::kOk);
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].href, "/ann/book/u1.vcf");
  EXPECT_EQ(cards[0].etag, "\"e1\"");
  EXPECT_EQ(cards[1].href, "/ann/book/u2.vcf");
  ExpectXmlRequest(f.transport.requests.at(0), "PROPFIND", "1");
}

TEST(DavAnswers, MultigetGivesCardsWithCrLfAndTheMissingOnes) {
  const struct {
    const char* what;
    const char* book;
    std::string answer;
  } cases[] = {
      // Radicale sends the card's CR LF as they are; the XML reader folds them to LF.
      {"Radicale", kRadicaleBook,
       "<?xml version='1.0' encoding='utf-8'?>\n<multistatus xmlns=\"DAV:\" xmlns:CR=\"urn:ietf:params:xml:ns:carddav\">"
       "<response><href>/ann/book/gone.vcf</href><status>HTTP/1.1 404 Not Found</status></response><response>"
       "<href>/ann/book/u1.vcf</href><propstat><prop><getetag>\"d9\"</getetag><CR:address-data>BEGIN:VCARD\r\n"
       "VERSION:3.0\r\nUID:u1\r\nFN:Ann Example\r\nEND:VCARD\r\n</CR:address-data></prop>"
       "<status>HTTP/1.1 200 OK</status></propstat></response></multistatus>"},
      // Xandikos sends LF alone.
      {"Xandikos", kXandikosBook,
       "<ns0:multistatus xmlns:ns0=\"DAV:\" xmlns:ns1=\"urn:ietf:params:xml:ns:carddav\"><ns0:response>"
       "<ns0:href>/user/contacts/addressbook/u1.vcf</ns0:href><ns0:propstat><ns0:status>HTTP/1.1 200 OK"
       "</ns0:status><ns0:prop><ns0:getetag>\"d9\"</ns0:getetag><ns1:address-data>BEGIN:VCARD\nVERSION:3.0\n"
       "UID:u1\nFN:Ann Example\nEND:VCARD\n</ns1:address-data></ns0:prop></ns0:propstat></ns0:response>"
       "<ns0:response><ns0:href>/user/contacts/addressbook/gone.vcf</ns0:href><ns0:status>HTTP/1.1 404 Not Found"
       "</ns0:status></ns0:response></ns0:multistatus>"},
      // sabre/dav (Nextcloud, Baikal) writes each CR as a character
      // reference, for which Wine's XmlLite gives a blank.
      {"sabre/dav", kNextcloudBook,
       "<?xml version=\"1.0\"?>\n<d:multistatus xmlns:d=\"DAV:\" xmlns:s=\"http://sabredav.org/ns\" "
       "xmlns:card=\"urn:ietf:params:xml:ns:carddav\" xmlns:oc=\"http://owncloud.org/ns\"><d:response>"
       "<d:href>/remote.php/dav/addressbooks/users/ann/contacts/u1.vcf</d:href><d:propstat><d:prop>"
       "<d:getetag>&quot;d9&quot;</d:getetag><card:address-data>BEGIN:VCARD&#13;\nVERSION:3.0&#13;\nUID:u1&#13;\n"
       "FN:Ann Example&#13;\nEND:VCARD&#13;\n</card:address-data></d:prop><d:status>HTTP/1.1 200 OK</d:status>"
       "</d:propstat></d:response><d:response><d:href>/remote.php/dav/addressbooks/users/ann/contacts/gone.vcf"
       "</d:href><d:propstat><d:prop><d:getetag/><card:address-data/></d:prop><d:status>HTTP/1.1 404 Not Found"
       "</d:status></d:propstat></d:response></d:multistatus>"},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.transport.Answer207("REPORT", c.book, c.answer);
    HttpDavServer server(f.transport, f.parser, c.book);
    const std::string path = std::string(c.book).substr(std::string("http://127.0.0.1:5232").size());
    MultigetResult result;
    ASSERT_EQ(server.Multiget({path + "u1.vcf", path + "gone.vcf"}, result), DavStatus::kOk) << c.what;
    ASSERT_EQ(result.cards.size(), 1u) << c.what;
    EXPECT_EQ(result.cards[0].href, path + "u1.vcf");
    EXPECT_EQ(result.cards[0].etag, "\"d9\"");
    EXPECT_EQ(result.cards[0].vcard, "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u1\r\nFN:Ann Example\r\nEND:VCARD\r\n");
    EXPECT_EQ(result.missing, std::vector<std::string>{path + "gone.vcf"}) << c.what;
    EXPECT_TRUE(result.tooLarge.empty());
    EXPECT_TRUE(result.notCards.empty());
    ExpectXmlRequest(f.transport.requests.at(0), "REPORT", "1");
  }
}

// A card of `cardBytes` (a note fills it up).
std::string CardOf(std::size_t cardBytes) {
  const std::string head = "BEGIN:VCARD\r\nVERSION:3.0\r\nNOTE:";
  const std::string tail = "\r\nEND:VCARD\r\n";
  return head + std::string(cardBytes - std::min(cardBytes, head.size() + tail.size()), 'x') + tail;
}

std::string MultistatusOfCards(const std::vector<std::string>& hrefs, std::size_t cardBytes = 64) {
  std::string body = "<d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\">";
  for (const std::string& href : hrefs) {
    body += "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop><d:getetag>\"1\"</d:getetag><c:address-data>" +
            CardOf(cardBytes) + "</c:address-data></d:prop><d:status>HTTP/1.1 200 OK</d:status>"
            "</d:propstat></d:response>";
  }
  return body + "</d:multistatus>";
}

TEST(DavAnswers, MultigetGoesInBatchesAndHalvesAnswersTooLargeToRead) {
  Fixture f;
  std::vector<std::string> hrefs;
  for (int i = 0; i < 250; ++i) hrefs.push_back("/ann/book/" + std::to_string(i) + ".vcf");
  f.transport.Answer207("REPORT", kRadicaleBook, MultistatusOfCards({hrefs[0]}));
  HttpDavServer server(f.transport, f.parser, kRadicaleBook);
  MultigetResult result;
  ASSERT_EQ(server.Multiget(hrefs, result), DavStatus::kOk);
  ASSERT_EQ(f.transport.requests.size(), 3u);
  std::size_t asked = 0;
  for (const HttpRequest& request : f.transport.requests) {
    std::size_t count = 0;
    for (std::size_t at = request.body.find("<d:href>"); at != std::string::npos;
         at = request.body.find("<d:href>", at + 1)) {
      ++count;
    }
    EXPECT_LE(count, kMultigetBatch);
    asked += count;
  }
  EXPECT_EQ(asked, hrefs.size());

  // Four cards whose answer together is over the transport's limit: halves,
  // then single cards; the one still too large stays on the server.
  Fixture g;
  g.transport.Fail("REPORT", kRadicaleBook, TransportOutcome::kTooLarge);       // all four
  g.transport.Answer207("REPORT", kRadicaleBook, MultistatusOfCards({"/ann/book/a.vcf", "/ann/book/b.vcf"}));
  g.transport.Fail("REPORT", kRadicaleBook, TransportOutcome::kTooLarge);       // c and d
  g.transport.Answer207("REPORT", kRadicaleBook, MultistatusOfCards({"/ann/book/c.vcf"}));
  g.transport.Fail("REPORT", kRadicaleBook, TransportOutcome::kTooLarge);       // d alone
  HttpDavServer halving(g.transport, g.parser, kRadicaleBook);
  MultigetResult parts;
  ASSERT_EQ(halving.Multiget({"/ann/book/a.vcf", "/ann/book/b.vcf", "/ann/book/c.vcf", "/ann/book/d.vcf"}, parts),
            DavStatus::kOk);
  ASSERT_EQ(parts.cards.size(), 3u);
  EXPECT_EQ(parts.cards[2].href, "/ann/book/c.vcf");
  EXPECT_EQ(parts.tooLarge, std::vector<std::string>{"/ann/book/d.vcf"});
  EXPECT_EQ(g.transport.requests.size(), 5u);
}

// Some servers refuse a whole multiget for one card that has gone; the
// hrefs of an answer are the server's own spelling ("@" where the card was
// sent as "%40"): the engine gets both as they are.
TEST(DavAnswers, AMultigetRefusedWholeIsNotFoundAndHrefsAreAsTheServerSpellsThem) {
  Fixture f;
  f.transport.AnswerStatus("REPORT", kRadicaleBook, 404, {{"Content-Type", "text/plain"}}, "Not Found");
  HttpDavServer refusing(f.transport, f.parser, kRadicaleBook);
  MultigetResult result;
  EXPECT_EQ(refusing.Multiget({"/ann/book/u1.vcf", "/ann/book/gone.vcf"}, result), DavStatus::kNotFound);

  Fixture g;
  g.transport.Answer207(
      "PROPFIND", kRadicaleBook,
      "<multistatus xmlns=\"DAV:\"><response><href>/ann/book/ann@x.vcf</href><propstat><prop><resourcetype />"
      "<getetag>\"e1\"</getetag></prop><status>HTTP/1.1 200 OK</status></propstat></response></multistatus>");
  HttpDavServer listing(g.transport, g.parser, kRadicaleBook);
  std::vector<CardRef> cards;
  ASSERT_EQ(listing.ListCards(cards), DavStatus::kOk);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].href, "/ann/book/ann@x.vcf");
}

TEST(DavAnswers, ACardBeyondTheCardLimitIsLeftOnTheServer) {
  Fixture f;
  f.transport.Answer207("REPORT", kRadicaleBook, MultistatusOfCards({"/ann/book/big.vcf"}, kMaxCardBytes + 1));
  HttpDavServer server(f.transport, f.parser, kRadicaleBook);
  MultigetResult result;
  ASSERT_EQ(server.Multiget({"/ann/book/big.vcf"}, result), DavStatus::kOk);
  EXPECT_TRUE(result.cards.empty());
  EXPECT_EQ(result.tooLarge, std::vector<std::string>{"/ann/book/big.vcf"});
}

// An answer that is no card changes nothing: the href is named, the card
// is not taken.
TEST(DavAnswers, AnAnswerThatIsNoVcardIsNoCard) {
  const struct {
    const char* what;
    const char* addressData;
  } cases[] = {
      {"empty", "<c:address-data/>"},
      {"blank", "<c:address-data>\n  </c:address-data>"},
      {"an error page", "<c:address-data>&lt;html&gt;&lt;body&gt;&lt;h1&gt;502 Bad Gateway&lt;/h1&gt;&lt;/body&gt;"
                        "&lt;/html&gt;</c:address-data>"},
      {"an error page as CDATA", "<c:address-data><![CDATA[<html><body>Service Unavailable</body></html>]]>"
                                 "</c:address-data>"},
      {"a card cut short", "<c:address-data>BEGIN:VCARD\nVERSION:3.0\nFN:Ann</c:address-data>"},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.transport.Answer207(
        "REPORT", kRadicaleBook,
        std::string("<d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:response>"
                    "<d:href>/ann/book/a.vcf</d:href><d:propstat><d:prop><d:getetag>\"1\"</d:getetag>") +
            c.addressData +
            "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response><d:response>"
            "<d:href>/ann/book/b.vcf</d:href><d:propstat><d:prop><d:getetag>\"2\"</d:getetag><c:address-data>" +
            CardOf(64) + "</c:address-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"
            "</d:multistatus>");
    HttpDavServer server(f.transport, f.parser, kRadicaleBook);
    MultigetResult result;
    ASSERT_EQ(server.Multiget({"/ann/book/a.vcf", "/ann/book/b.vcf"}, result), DavStatus::kOk) << c.what;
    EXPECT_EQ(result.notCards, std::vector<std::string>{"/ann/book/a.vcf"}) << c.what;
    ASSERT_EQ(result.cards.size(), 1u) << c.what;
    EXPECT_EQ(result.cards[0].href, "/ann/book/b.vcf") << c.what;
    EXPECT_TRUE(result.missing.empty()) << c.what;
    EXPECT_TRUE(result.tooLarge.empty()) << c.what;
  }
}

// More elements than any honest answer has (64 MB of them would be 16
// million) are refused as soon as the limit is passed: a listing is
// kTooLarge, a multiget is asked in halves down to the one card, which
// stays on the server.
TEST(DavAnswers, AnAnswerOfTinyElementsBeyondTheLimitIsRefused) {
  std::string tiny;
  tiny.reserve(4 * (kMaxResponseElements + 1));
  for (std::size_t i = 0; i <= kMaxResponseElements; ++i) tiny += "<a/>";
  const std::string answer =
      "<d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:response>"
      "<d:href>/ann/book/a.vcf</d:href><d:propstat><d:prop><d:getetag>\"1\"</d:getetag>" + tiny +
      "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>";
  Fixture f;
  f.transport.Answer207("PROPFIND", kRadicaleBook, answer);
  f.transport.Answer207("REPORT", kRadicaleBook, answer);
  HttpDavServer server(f.transport, f.parser, kRadicaleBook);
  std::vector<CardRef> cards;
  EXPECT_EQ(server.ListCards(cards), DavStatus::kTooLarge);
  MultigetResult result;
  ASSERT_EQ(server.Multiget({"/ann/book/a.vcf"}, result), DavStatus::kOk);
  EXPECT_TRUE(result.cards.empty());
  EXPECT_EQ(result.tooLarge, std::vector<std::string>{"/ann/book/a.vcf"});
}

TEST(DavAnswers, WritesSendTheirConditionsAndReadTheEtag) {
  constexpr char kCard[] = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u1\r\nFN:Ann\r\nEND:VCARD\r\n";
  const std::string url = std::string(kRadicaleBook) + "u1.vcf";
  Fixture f;
  f.transport.AnswerStatus("PUT", url, 201, {{"etag", "\"new\""}});
  HttpDavServer server(f.transport, f.parser, kRadicaleBook);
  std::string etag = "old";
  ASSERT_EQ(server.Create("/ann/book/u1.vcf", kCard, etag), DavStatus::kOk);
  EXPECT_EQ(etag, "\"new\"");
  const HttpRequest& put = f.transport.requests.at(0);
  EXPECT_EQ(put.method, "PUT");
  EXPECT_EQ(put.url, url);
  EXPECT_EQ(put.body, kCard);
  ASSERT_NE(FindHeader(put.headers, "If-None-Match"), nullptr);
  EXPECT_EQ(*FindHeader(put.headers, "If-None-Match"), "*");
  EXPECT_EQ(FindHeader(put.headers, "If-Match"), nullptr);
  EXPECT_EQ(*FindHeader(put.headers, "Content-Type"), "text/vcard; charset=utf-8");

  // Without an ETag in the answer (the server changed the card) none is kept.
  Fixture g;
  g.transport.AnswerStatus("PUT", url, 204);
  HttpDavServer updating(g.transport, g.parser, kRadicaleBook);
  std::string newEtag = "stale";
  ASSERT_EQ(updating.Update("/ann/book/u1.vcf", "\"e1\"", kCard, newEtag), DavStatus::kOk);
  EXPECT_EQ(newEtag, "");
  EXPECT_EQ(*FindHeader(g.transport.requests.at(0).headers, "If-Match"), "\"e1\"");
  EXPECT_EQ(FindHeader(g.transport.requests.at(0).headers, "If-None-Match"), nullptr);
  ASSERT_NE(FindHeader(g.transport.requests.at(0).headers, "Content-Type"), nullptr);
  EXPECT_EQ(*FindHeader(g.transport.requests.at(0).headers, "Content-Type"), "text/vcard; charset=utf-8");

  Fixture h;
  h.transport.AnswerStatus("DELETE", url, 204);
  HttpDavServer removing(h.transport, h.parser, kRadicaleBook);
  ASSERT_EQ(removing.Remove("/ann/book/u1.vcf", "\"e1\""), DavStatus::kOk);
  EXPECT_EQ(h.transport.requests.at(0).method, "DELETE");
  EXPECT_EQ(*FindHeader(h.transport.requests.at(0).headers, "If-Match"), "\"e1\"");
}

TEST(DavAnswers, WriteRefusalsAndTransportFailuresMapToTheirStatus) {
  const std::string url = std::string(kRadicaleBook) + "u1.vcf";
  const struct {
    const char* what;
    FakeTransport::Answer answer;
    DavStatus expected;
  } cases[] = {
      {"exists or changed", {TransportOutcome::kOk, {412, {}, ""}}, DavStatus::kPreconditionFailed},
      {"uid elsewhere",
       {TransportOutcome::kOk,
        {403, {}, "<D:error xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:carddav\"><C:no-uid-conflict>"
                  "<D:href>/ann/book/other.vcf</D:href></C:no-uid-conflict></D:error>"}},
       DavStatus::kConflict},
      {"forbidden", {TransportOutcome::kOk, {403, {}, "Forbidden"}}, DavStatus::kRefused},
      // A card without UID, refused: neither a conflict nor worth a retry.
      {"no UID, 400", {TransportOutcome::kOk, {400, {}, "Bad Request: no UID"}}, DavStatus::kRefused},
      {"no UID, valid-address-data",
       {TransportOutcome::kOk,
        {403, {{"Content-Type", "application/xml"}},
         "<D:error xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:carddav\"><C:valid-address-data/></D:error>"}},
       DavStatus::kRefused},
      {"password", {TransportOutcome::kOk, {401, {}, ""}}, DavStatus::kPasswordRefused},
      {"full", {TransportOutcome::kOk, {507, {}, ""}}, DavStatus::kInsufficientStorage},
      {"unreachable", {TransportOutcome::kUnreachable, {}}, DavStatus::kUnreachable},
      {"certificate", {TransportOutcome::kTlsRefused, {}}, DavStatus::kTlsRefused},
      {"cancelled", {TransportOutcome::kCancelled, {}}, DavStatus::kCancelled},
      {"redirect to http elsewhere", {TransportOutcome::kOk, {301, {{"Location", "http://evil.example/u1.vcf"}}, ""}},
       DavStatus::kRedirectRefused},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.transport.Add("PUT", url, c.answer);
    HttpDavServer server(f.transport, f.parser, kRadicaleBook);
    std::string etag;
    EXPECT_EQ(server.Update("/ann/book/u1.vcf", "\"e1\"", "BEGIN:VCARD\r\nEND:VCARD\r\n", etag), c.expected)
        << c.what;
  }
}

// A server that offers HTTP/2 says so on its HTTP/1.1 answers; they are
// read as any other.
TEST(DavAnswers, AnswersOfferingAnUpgradeAreReadAsAnyOther) {
  const HttpHeaders upgrade = {{"Connection", "Upgrade, Keep-Alive"}, {"Upgrade", "h2,h2c"}};
  const std::string url = std::string(kRadicaleBook) + "u1.vcf";
  Fixture f;
  HttpHeaders describe = upgrade;
  describe.emplace_back("Content-Type", "application/xml; charset=utf-8");
  f.transport.AnswerStatus("PROPFIND", kRadicaleBook, 207, describe, kRadicaleDescribe);
  HttpHeaders created = upgrade;
  created.emplace_back("ETag", "\"new\"");
  f.transport.AnswerStatus("PUT", url, 201, created);
  HttpDavServer server(f.transport, f.parser, kRadicaleBook);
  AddressBookState state;
  ASSERT_EQ(server.Describe(state), DavStatus::kOk);
  EXPECT_EQ(state.syncToken, "http://radicale.org/ns/sync/15b47114");
  std::string etag;
  ASSERT_EQ(server.Create("/ann/book/u1.vcf", "BEGIN:VCARD\r\nUID:u1\r\nEND:VCARD\r\n", etag), DavStatus::kOk);
  EXPECT_EQ(etag, "\"new\"");
  EXPECT_EQ(f.transport.requests.size(), 2u);  // no request asked again
}

}  // namespace
