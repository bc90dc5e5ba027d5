/*
 * Pins down, without a network, the CardDAV client's request bodies, its reading of HTTP answers,
 * its login header and its retry rules. The body builders and status functions take plain values
 * and return text or a DavStatus, so their tests share only kHead, kNs and the Error helper. The
 * status functions read the same codes by context: StatusOfHttp is the general mapping, while
 * StatusOfSyncReport and StatusOfWrite also weigh the error element in the answer. The exchange
 * tests script FakeTransport first, then send, then read back its recorded requests, because the
 * number and order of requests matter as much as the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addressbook/sync/basic_auth.h"
#include "addressbook/sync/carddav_protocol.h"
#include "addressbook/sync/dav_exchange.h"
#include "addressbook/sync/dav_names.h"
#include "addressbook/sync/tests/fake_transport.h"

namespace {

using namespace zentalo::addressbook::sync;

// Ends in a newline and nothing more, so the root element must start right at the next line.
constexpr char kHead[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
// Begins with a space because it is joined straight onto the element name. All three prefixes are
// declared on the root even when a body uses only some of them.
constexpr char kNs[] =
    " xmlns:d=\"DAV:\" xmlns:card=\"urn:ietf:params:xml:ns:carddav\" xmlns:cs=\"http://calendarserver.org/ns/\"";

// The bodies are compared whole: servers differ in what they forgive, so
// what goes out is pinned byte for byte.
TEST(RequestBodies, PropfindNamesEachPropertyInItsNamespace) {
  // Properties come out in the order of the list, so reordering the arguments changes the expected
  // text. The three chosen here cover the three prefixes: cs, d and card.
  EXPECT_EQ(PropfindBody({DavProperty::kGetCtag, DavProperty::kSyncToken, DavProperty::kSupportedAddressData}),
            std::string(kHead) + "<d:propfind" + kNs +
                "><d:prop><cs:getctag/><d:sync-token/><card:supported-address-data/></d:prop></d:propfind>");
  EXPECT_EQ(PropfindBody({DavProperty::kGetEtag, DavProperty::kResourceType, DavProperty::kDisplayName,
                          DavProperty::kCurrentUserPrincipal, DavProperty::kAddressBookHomeSet}),
            std::string(kHead) + "<d:propfind" + kNs +
                "><d:prop><d:getetag/><d:resourcetype/><d:displayname/><d:current-user-principal/>"
                "<card:addressbook-home-set/></d:prop></d:propfind>");
}

TEST(RequestBodies, SyncCollectionCarriesTheTokenEscapedAndLevelOne) {
  // A first sync has no token yet, and the element is then sent empty rather than left out.
  EXPECT_EQ(SyncCollectionBody(""), std::string(kHead) + "<d:sync-collection" + kNs +
                                        "><d:sync-token></d:sync-token><d:sync-level>1</d:sync-level>"
                                        "<d:prop><d:getetag/></d:prop></d:sync-collection>");
  // Tokens are opaque text from the server and may hold XML characters. Here a&b<c has to become
  // a&amp;b&lt;c, or the body would no longer be well-formed.
  const std::string body = SyncCollectionBody("http://radicale.org/ns/sync/a&b<c");
  EXPECT_NE(body.find("<d:sync-token>http://radicale.org/ns/sync/a&amp;b&lt;c</d:sync-token>"), std::string::npos);
}

TEST(RequestBodies, MultigetListsEveryHrefEscaped) {
  // The hrefs keep the order they were given in and follow the d:prop element. Only the ampersand
  // of the second one changes.
  EXPECT_EQ(MultigetBody({"/ann/c/1.vcf", "/ann/c/a&b.vcf"}),
            std::string(kHead) + "<card:addressbook-multiget" + kNs +
                "><d:prop><d:getetag/><card:address-data/></d:prop>"
                "<d:href>/ann/c/1.vcf</d:href><d:href>/ann/c/a&amp;b.vcf</d:href></card:addressbook-multiget>");
}

TEST(RequestBodies, ExtendedMkcolMakesAnAddressBook) {
  // The apostrophe stays as it is, since element text allows it, while both angle brackets are
  // escaped.
  EXPECT_EQ(MakeAddressBookBody("Ann's <cards>"),
            std::string(kHead) + "<d:mkcol" + kNs +
                "><d:set><d:prop><d:resourcetype><d:collection/><card:addressbook/></d:resourcetype>"
                "<d:displayname>Ann's &lt;cards&gt;</d:displayname></d:prop></d:set></d:mkcol>");
}

// An exact code wins over its class: 501 is kUnsupported and 507 is kInsufficientStorage, although
// 500 and 503 are kServerError. A 301 that gets as far as this mapping is a server error too.
TEST(Statuses, HttpStatusesMapToWhatTheSyncDoesNext) {
  const struct {
    int http;
    DavStatus expected;
  } cases[] = {
      {200, DavStatus::kOk},
      {201, DavStatus::kOk},
      {204, DavStatus::kOk},
      {207, DavStatus::kOk},
      {301, DavStatus::kServerError},
      {400, DavStatus::kRefused},
      {401, DavStatus::kPasswordRefused},
      {403, DavStatus::kRefused},
      {404, DavStatus::kNotFound},
      {405, DavStatus::kUnsupported},
      {409, DavStatus::kConflict},
      {412, DavStatus::kPreconditionFailed},
      {413, DavStatus::kTooLarge},
      {500, DavStatus::kServerError},
      {501, DavStatus::kUnsupported},
      {503, DavStatus::kServerError},
      {507, DavStatus::kInsufficientStorage},
  };
  for (const auto& c : cases) EXPECT_EQ(StatusOfHttp(c.http), c.expected) << c.http;
}

// Builds a DAV error element holding one condition as its child, the form in which a server says
// why it refused a request.
XmlElement Error(const char* ns, const char* name) {
  XmlElement error{dav::kDav, dav::kError, "", {}, {}};
  error.children.push_back(XmlElement{ns, name, "", {}, {}});
  return error;
}

// Codes that mean something else in StatusOfHttp become kTokenRejected here: a bare 403 is
// kRefused there, 409 is kConflict and 500 is kServerError. The supported-report condition
// overrides this for 403, since a new token would not help a server that lacks the report. 401,
// 404, 501 and 503 keep their general meaning.
TEST(Statuses, ASyncReportRefusingTheTokenInAnyOfItsWaysIsTokenRejected) {
  const XmlElement validToken = Error(dav::kDav, dav::kValidSyncToken);
  const XmlElement noReport = Error(dav::kDav, dav::kSupportedReport);
  const XmlElement other = Error(dav::kCardDav, dav::kNoUidConflict);
  const struct {
    int http;
    // Points at the elements above, which must outlive the table; null stands for an answer
    // without an error element.
    const XmlElement* body;
    DavStatus expected;
  } cases[] = {
      {207, nullptr, DavStatus::kOk},
      {403, &validToken, DavStatus::kTokenRejected},
      {400, &validToken, DavStatus::kTokenRejected},
      {403, nullptr, DavStatus::kTokenRejected},
      {409, nullptr, DavStatus::kTokenRejected},
      {500, nullptr, DavStatus::kTokenRejected},
      {500, &other, DavStatus::kTokenRejected},
      {403, &noReport, DavStatus::kUnsupported},
      {501, nullptr, DavStatus::kUnsupported},
      {401, nullptr, DavStatus::kPasswordRefused},
      {404, nullptr, DavStatus::kNotFound},
      {503, nullptr, DavStatus::kServerError},
  };
  for (const auto& c : cases) EXPECT_EQ(StatusOfSyncReport(c.http, c.body), c.expected) << c.http;
}

// The condition decides, not the code alone: 403 is kRefused with no body but kConflict with
// no-uid-conflict. A valid-sync-token condition has no bearing on a write, so that 403 stays
// kRefused.
TEST(Statuses, AUidConflictOnPutIsAConflict) {
  const XmlElement uid = Error(dav::kCardDav, dav::kNoUidConflict);
  const XmlElement validToken = Error(dav::kDav, dav::kValidSyncToken);
  EXPECT_EQ(StatusOfWrite(403, &uid), DavStatus::kConflict);
  EXPECT_EQ(StatusOfWrite(409, &uid), DavStatus::kConflict);
  EXPECT_EQ(StatusOfWrite(403, &validToken), DavStatus::kRefused);
  EXPECT_EQ(StatusOfWrite(403, nullptr), DavStatus::kRefused);
  EXPECT_EQ(StatusOfWrite(412, nullptr), DavStatus::kPreconditionFailed);
  EXPECT_EQ(StatusOfWrite(201, nullptr), DavStatus::kOk);
}

// Blanks before the line and a newline after it are tolerated. A code needs three digits, so "20"
// gives 0 just as "abc" and an empty line do.
TEST(Statuses, StatusLinesGiveTheirCode) {
  const struct {
    const char* line;
    int expected;
  } cases[] = {
      {"HTTP/1.1 200 OK", 200},
      {"  HTTP/1.1 404 Not Found\n", 404},
      {"HTTP/1.0 507 Insufficient Storage", 507},
      {"HTTP/1.1 20", 0},
      {"HTTP/1.1 abc", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(StatusOfLine(c.line), c.expected) << c.line;
}

// The rows cover the base64 padding cases: "ann:" is 4 bytes and ends in two equals signs, "ann:x"
// is 5 and ends in one, "ann:xy" is 6 and needs none. The last password shows that UTF-8 bytes are
// encoded unchanged.
TEST(BasicAuthorization, EncodesUserAndPasswordAsBase64) {
  const struct {
    const char* user;
    const char* password;
    const char* expected;
  } cases[] = {
      {"Aladdin", "open sesame", "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ=="},
      {"ann", "", "Basic YW5uOg=="},
      {"ann", "x", "Basic YW5uOng="},
      {"ann", "xy", "Basic YW5uOnh5"},
      {"test", "123\xC2\xA3", "Basic dGVzdDoxMjPCow=="},
  };
  for (const auto& c : cases) EXPECT_EQ(BasicAuthorization(c.user, c.password), c.expected) << c.user;
}

TEST(BasicAuthorization, WipeLeavesNothing) {
  std::string secret = "hunter2";
  WipeText(secret);
  EXPECT_TRUE(secret.empty());
}

}  // namespace

namespace {

using namespace zentalo::addressbook::sync;
using zentalo::addressbook::sync::testing::FakeTransport;

// A server answering before it reads the body (a refused login, a moved
// address) may reset the connection before its answer is read
// (Radicale, when the body arrives late): the request is then asked again
// without a body, and only an answer that cannot depend on the body
// stands in for it; a redirect is then followed with the request itself.
TEST(Exchange, AResetRequestIsAskedAgainWithoutABodyForAnAnswerThatNeedsNone) {
  // Has to be a loopback address, because SendFollowingRedirects refuses plain http elsewhere
  // before it sends anything.
  const std::string url = "http://127.0.0.1:5232/.well-known/carddav";
  const std::string moved = "http://127.0.0.1:5232/";
  struct Case {
    const char* what;
    bool optionsReached;
    int optionsStatus;
    DavStatus expected;
    int expectedStatus;
  };
  // kOk means that an HTTP answer was obtained, not that it was a good one: the 401 row is kOk
  // with status 401. Where the probe's answer is not used, its status must not leak out, so the
  // 404 row expects 0.
  const Case cases[] = {
      {"the password is refused", true, 401, DavStatus::kOk, 401},
      {"the address is missing", true, 404, DavStatus::kUnreachable, 0},
      {"the address moved", true, 301, DavStatus::kOk, 207},
      {"the server answers otherwise", true, 200, DavStatus::kUnreachable, 0},
      {"the server fails", true, 500, DavStatus::kUnreachable, 0},
      {"the server is gone", false, 0, DavStatus::kUnreachable, 0},
  };
  for (const Case& c : cases) {
    FakeTransport transport;
    transport.Fail("PROPFIND", url, TransportOutcome::kUnreachable);
    if (c.optionsReached) {
      // Location goes out with every status, so the rows other than 301 also show that the header
      // alone causes no redirect.
      transport.AnswerStatus("OPTIONS", url, c.optionsStatus, {{"Location", moved}});
    } else {
      transport.Fail("OPTIONS", url, TransportOutcome::kUnreachable);
    }
    // Scripted for every row, so a redirect followed by mistake would show up as an extra request.
    transport.Answer207("PROPFIND", moved, "<multistatus/>");
    HttpResponse response;
    std::string finalUrl;
    EXPECT_EQ(SendFollowingRedirects(transport, {"PROPFIND", url, {}, "<propfind/>"}, response, finalUrl), c.expected)
        << c.what;
    // Stops the test here if there are too few requests, since the lines below index the vector
    // directly.
    EXPECT_EQ(response.status, c.expectedStatus) << c.what;
    // The request, once more, then the same address without a body.
    ASSERT_GE(transport.requests.size(), 3u) << c.what;
    EXPECT_EQ(transport.requests[1].body, "<propfind/>") << c.what;
    EXPECT_EQ(transport.requests[2].method, "OPTIONS") << c.what;
    EXPECT_TRUE(transport.requests[2].body.empty()) << c.what;
    // Only the 301 row ends in 207. Its four requests are two failed PROPFINDs, the OPTIONS probe,
    // and the PROPFIND with its body at the new address.
    if (c.expectedStatus == 207) {
      ASSERT_EQ(transport.requests.size(), 4u) << c.what;
      EXPECT_EQ(transport.requests[3].method, "PROPFIND") << c.what;
      EXPECT_EQ(transport.requests[3].url, moved) << c.what;
      EXPECT_EQ(transport.requests[3].body, "<propfind/>") << c.what;
      EXPECT_EQ(finalUrl, moved) << c.what;
    } else {
      EXPECT_EQ(transport.requests.size(), 3u) << c.what;
    }
  }
  // Without a body there is nothing the server left unread: tried twice,
  // and no probe.
  FakeTransport transport;
  transport.Fail("GET", url, TransportOutcome::kUnreachable);
  HttpResponse response;
  std::string finalUrl;
  EXPECT_EQ(SendFollowingRedirects(transport, {"GET", url, {}, ""}, response, finalUrl), DavStatus::kUnreachable);
  EXPECT_EQ(transport.requests.size(), 2u);
}

// A connection the server closed while idle fails the first request sent
// on it; the second try goes through.
TEST(Exchange, ARequestFailingOnAStaleConnectionIsTriedOnceMore) {
  const std::string url = "http://127.0.0.1:5232/.well-known/carddav";
  FakeTransport transport;
  // The two scripted results for the same method and address are meant in this order: the failure
  // for the first try, the 200 for the second.
  transport.Fail("GET", url, TransportOutcome::kUnreachable);
  transport.AnswerStatus("GET", url, 200);
  HttpResponse response;
  std::string finalUrl;
  // The caller sees only the success; the failed first try shows in the request count alone.
  EXPECT_EQ(SendFollowingRedirects(transport, {"GET", url, {}, ""}, response, finalUrl), DavStatus::kOk);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(transport.requests.size(), 2u);
}

}  // namespace
