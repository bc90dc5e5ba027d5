#include "addressbook/sync/password_scope.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "addressbook/sync/dav_exchange.h"
#include "addressbook/sync/http_dav_server.h"
#include "addressbook/sync/tests/fake_transport.h"

// Where the account's password goes: only to the host named (or, during
// Find, a host of its registrable domain Find was sent to over https), and
// only once that host asked for it with a 401 offering Basic.
namespace {

using namespace zentalo::addressbook::sync;
using zentalo::addressbook::sync::testing::FakeTransport;

const HttpHeaders kBasic = {{"WWW-Authenticate", "Basic realm=\"Radicale - Password Required\""}};

// Each request as "METHOD url" with " +password" when it carried the
// Authorization header.
std::vector<std::string> Sent(const FakeTransport& transport) {
  std::vector<std::string> sent;
  for (const HttpRequest& r : transport.requests) {
    const std::string* authorization = FindHeader(r.headers, "Authorization");
    sent.push_back(r.method + " " + r.url + (authorization != nullptr ? " +password" : ""));
  }
  return sent;
}

DavStatus Propfind(FakeTransport& transport, PasswordScope& scope, const std::string& url, HttpResponse& response,
                   std::string& finalUrl) {
  return SendFollowingRedirects(transport, scope, {"PROPFIND", url, {{"Depth", "0"}}, "<propfind/>"}, response,
                                finalUrl);
}

// Parses nothing: the requests below need no XML read.
class NoXml : public XmlParser {
 public:
  XmlOutcome ReadEvents(std::string_view, XmlSink&, std::string&) override { return XmlOutcome::kNotReadable; }
};

TEST(OffersBasic, ReadsTheChallengesOfWwwAuthenticate) {
  const struct {
    HttpHeaders headers;
    bool basic;
  } cases[] = {
      {{{"WWW-Authenticate", "Basic realm=\"Radicale - Password Required\""}}, true},
      {{{"www-authenticate", "basic realm=x"}}, true},
      {{{"WWW-Authenticate", "BASIC"}}, true},
      {{{"WWW-Authenticate", "Negotiate, Basic realm=\"x\", charset=\"UTF-8\""}}, true},
      {{{"WWW-Authenticate", "Digest realm=\"a\", nonce=\"b\", Basic realm=\"a\""}}, true},
      {{{"WWW-Authenticate", "Bearer"}, {"WWW-Authenticate", "Basic realm=\"x\""}}, true},
      {{{"WWW-Authenticate", "Negotiate abc/def=="}, {"WWW-Authenticate", "  Basic  "}}, true},
      // Basic nowhere as a scheme.
      {{}, false},
      {{{"WWW-Authenticate", ""}}, false},
      {{{"WWW-Authenticate", "Bearer realm=\"example\", error=\"invalid_token\""}}, false},
      {{{"WWW-Authenticate", "Digest realm=\"basic\", nonce=\"x\""}}, false},
      {{{"WWW-Authenticate", "Bearer realm=\"a, Basic b\""}}, false},
      {{{"WWW-Authenticate", "Bearer realm=\"a \\\", Basic b\""}}, false},
      {{{"WWW-Authenticate", "Digest realm=Basic"}}, false},
      {{{"WWW-Authenticate", "Basically realm=x"}}, false},
      {{{"WWW-Authenticate", "Negotiate"}, {"X-Basic", "Basic"}}, false},
      {{{"Location", "Basic"}}, false},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& [name, value] : c.headers) shown += name + ": " + value + " | ";
    EXPECT_EQ(OffersBasic(c.headers), c.basic) << shown;
  }
}

TEST(PasswordScope, TheNamedHostAndDuringFindItsDomainOverHttps) {
  const struct {
    const char* what;
    const char* named;
    const char* from;  // where Find was sent on from
    const char* to;
    bool findMayHave;  // `to` may have the password during Find
  } cases[] = {
      {"iCloud's home", "https://contacts.icloud.com", "https://contacts.icloud.com/1234/principal/",
       "https://p42-contacts.icloud.com:443/1234/carddavhome/", true},
      {"an e-mail's domain to its service", "https://fastmail.com", "https://fastmail.com/.well-known/carddav",
       "https://carddav.fastmail.com/dav/", true},
      {"a country's second level", "https://example.co.uk", "https://example.co.uk/", "https://dav.example.co.uk/",
       true},
      {"another domain", "https://dav.example.com", "https://dav.example.com/", "https://dav.example.net/", false},
      {"a look-alike", "https://contacts.icloud.com", "https://contacts.icloud.com/",
       "https://contacts.icloud.com.evil.net/", false},
      {"a country's suffix is no domain", "https://a.co.uk", "https://a.co.uk/", "https://b.co.uk/", false},
      {"to plain http", "https://dav.example.com", "https://dav.example.com/", "http://www.example.com/", false},
      {"from a host that may not have it", "https://dav.example.com", "https://other.example.net/",
       "https://www.other.example.net/", false},
      {"the loopback address has no domain", "http://127.0.0.1:5232", "http://127.0.0.1:5232/",
       "http://localhost:5232/", false},
      {"the same address on another port", "https://dav.example.com", "https://dav.example.com/",
       "https://dav.example.com:8443/", true},
  };
  for (const auto& c : cases) {
    PasswordScope find = PasswordScope::ForFind(c.named);
    PasswordScope sync = PasswordScope::ForSync(c.named);
    EXPECT_TRUE(find.MayHave(std::string(c.named) + "/any/path")) << c.what;
    EXPECT_TRUE(sync.MayHave(c.named)) << c.what;
    find.SentOn(c.from, c.to);
    sync.SentOn(c.from, c.to);
    EXPECT_EQ(find.MayHave(c.to), c.findMayHave) << c.what;
    // A sync keeps to its address book's host.
    EXPECT_FALSE(sync.MayHave(c.to)) << c.what;
    // Nobody asked yet: nothing authorizes.
    EXPECT_FALSE(find.Authorizes(c.named)) << c.what;
    EXPECT_FALSE(find.Authorizes(c.to)) << c.what;
  }
}

TEST(PasswordScope, OnlyAHostThatMayHaveItAndAskedWithBasicIsRemembered) {
  ChallengeMemory memory;
  PasswordScope scope = PasswordScope::ForSync("https://dav.example.com/ann/book/", &memory);
  EXPECT_FALSE(scope.TakeChallenge("https://dav.example.com/ann/book/", {401, {{"WWW-Authenticate", "Bearer"}}, {}}));
  EXPECT_FALSE(scope.TakeChallenge("https://dav.example.com/ann/book/", {403, kBasic, {}}));
  EXPECT_FALSE(scope.TakeChallenge("https://other.example.com/ann/book/", {401, kBasic, {}}));
  EXPECT_FALSE(memory.Asked("https://other.example.com"));
  EXPECT_FALSE(scope.Authorizes("https://dav.example.com/x"));
  EXPECT_TRUE(scope.TakeChallenge("https://dav.example.com/ann/book/", {401, kBasic, {}}));
  EXPECT_TRUE(memory.Asked("https://dav.example.com"));
  EXPECT_TRUE(scope.Authorizes("https://dav.example.com/ann/book/x.vcf"));
  EXPECT_TRUE(scope.Authorizes("https://dav.example.com:443/ann/"));
  EXPECT_FALSE(scope.Authorizes("http://dav.example.com/ann/"));
  // The memory lifts only the waiting: another account's scope still keeps
  // the password from a host that is not its own.
  PasswordScope other = PasswordScope::ForSync("https://dav.example.org/ann/", &memory);
  EXPECT_FALSE(other.Authorizes("https://dav.example.com/ann/"));
}

TEST(PasswordExchange, NoPasswordBeforeTheHostAsksAndThenAtOnce) {
  const std::string book = "https://dav.example.com/ann/book/";
  FakeTransport transport;
  transport.AskForPassword("https://dav.example.com");
  transport.Answer207("PROPFIND", book, "<multistatus/>");
  ChallengeMemory memory;
  PasswordScope scope = PasswordScope::ForSync(book, &memory);
  HttpResponse response;
  std::string finalUrl;
  ASSERT_EQ(Propfind(transport, scope, book, response, finalUrl), DavStatus::kOk);
  EXPECT_EQ(response.status, 207);
  EXPECT_EQ(Sent(transport), (std::vector<std::string>{"PROPFIND " + book, "PROPFIND " + book + " +password"}));
  // The same request again, with its headers and body.
  EXPECT_EQ(transport.requests[1].body, "<propfind/>");
  ASSERT_NE(FindHeader(transport.requests[1].headers, "Depth"), nullptr);
  EXPECT_EQ(*FindHeader(transport.requests[1].headers, "Authorization"), "Basic YW5uOnB3");

  // The host asked: the next request carries it at once, one request.
  transport.requests.clear();
  ASSERT_EQ(Propfind(transport, scope, book, response, finalUrl), DavStatus::kOk);
  EXPECT_EQ(Sent(transport), (std::vector<std::string>{"PROPFIND " + book + " +password"}));
  // So does the next sync's, over the same memory: a quiet sync stays one request.
  transport.requests.clear();
  PasswordScope nextSync = PasswordScope::ForSync(book, &memory);
  ASSERT_EQ(Propfind(transport, nextSync, book, response, finalUrl), DavStatus::kOk);
  EXPECT_EQ(Sent(transport), (std::vector<std::string>{"PROPFIND " + book + " +password"}));
  // Without it, the first request goes bare again.
  transport.requests.clear();
  PasswordScope forgetful = PasswordScope::ForSync(book);
  ASSERT_EQ(Propfind(transport, forgetful, book, response, finalUrl), DavStatus::kOk);
  EXPECT_EQ(Sent(transport), (std::vector<std::string>{"PROPFIND " + book, "PROPFIND " + book + " +password"}));
}

TEST(PasswordExchange, AHostThatNeedsNoneNeverGetsIt) {
  const std::string book = "http://127.0.0.1:8080/user/contacts/addressbook/";
  FakeTransport transport;
  transport.Answer207("PROPFIND", book, "<multistatus/>");
  PasswordScope scope = PasswordScope::ForSync(book);
  HttpResponse response;
  std::string finalUrl;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Propfind(transport, scope, book, response, finalUrl), DavStatus::kOk);
  EXPECT_EQ(Sent(transport), (std::vector<std::string>(3, "PROPFIND " + book)));
}

TEST(PasswordExchange, A401WithoutBasicOrARefusedPasswordIsTheAnswer) {
  const std::string book = "https://dav.example.com/ann/book/";
  {
    // Only another scheme offered (an OAuth server): the password is not tried.
    FakeTransport transport;
    transport.AnswerStatus("PROPFIND", book, 401, {{"WWW-Authenticate", "Bearer realm=\"x\""}});
    PasswordScope scope = PasswordScope::ForSync(book);
    HttpResponse response;
    std::string finalUrl;
    ASSERT_EQ(Propfind(transport, scope, book, response, finalUrl), DavStatus::kOk);
    EXPECT_EQ(response.status, 401);
    EXPECT_EQ(Sent(transport), (std::vector<std::string>{"PROPFIND " + book}));
  }
  {
    // Asked, sent, refused: tried once with it, and the 401 is the answer.
    FakeTransport transport;
    transport.AnswerStatus("PROPFIND", book, 401, kBasic);
    PasswordScope scope = PasswordScope::ForSync(book);
    HttpResponse response;
    std::string finalUrl;
    ASSERT_EQ(Propfind(transport, scope, book, response, finalUrl), DavStatus::kOk);
    EXPECT_EQ(response.status, 401);
    EXPECT_EQ(Sent(transport), (std::vector<std::string>{"PROPFIND " + book, "PROPFIND " + book + " +password"}));
  }
}

// Radicale refuses before it reads the body and may reset the connection:
// the probe without a body (a PROPFIND: OPTIONS Radicale answers to
// anybody) brings the 401, and the request goes again with the password.
TEST(PasswordExchange, TheChallengeOfAResetRequestComesFromABodilessPropfind) {
  const std::string url = "http://127.0.0.1:5232/ann/book/";
  FakeTransport transport;
  transport.AskForPassword("http://127.0.0.1:5232", true);
  transport.Answer207("PROPFIND", url, "<multistatus/>");
  transport.AnswerStatus("OPTIONS", url, 200);
  PasswordScope scope = PasswordScope::ForSync(url);
  HttpResponse response;
  std::string finalUrl;
  ASSERT_EQ(Propfind(transport, scope, url, response, finalUrl), DavStatus::kOk);
  EXPECT_EQ(response.status, 207);
  EXPECT_EQ(Sent(transport), (std::vector<std::string>{"PROPFIND " + url, "PROPFIND " + url, "PROPFIND " + url,
                                                       "PROPFIND " + url + " +password"}));
  EXPECT_EQ(transport.requests[2].body, "");
  ASSERT_NE(FindHeader(transport.requests[2].headers, "Depth"), nullptr);
  EXPECT_EQ(*FindHeader(transport.requests[2].headers, "Depth"), "0");
  EXPECT_EQ(transport.requests[3].body, "<propfind/>");
}

// With the password sent and refused before the body was read, the probe
// is OPTIONS with the password, as before.
TEST(PasswordExchange, ARefusedPasswordOfAResetRequestIsProbedWithOptions) {
  const std::string url = "http://127.0.0.1:5232/ann/book/";
  FakeTransport transport;
  transport.AskForPassword("http://127.0.0.1:5232");
  transport.Fail("PROPFIND", url, TransportOutcome::kUnreachable);
  transport.AnswerStatus("OPTIONS", url, 401, kBasic);
  PasswordScope scope = PasswordScope::ForSync(url);
  HttpResponse response;
  std::string finalUrl;
  ASSERT_EQ(Propfind(transport, scope, url, response, finalUrl), DavStatus::kOk);
  EXPECT_EQ(response.status, 401);
  EXPECT_EQ(Sent(transport), (std::vector<std::string>{"PROPFIND " + url, "PROPFIND " + url + " +password",
                                                       "PROPFIND " + url + " +password",
                                                       "OPTIONS " + url + " +password"}));
}

// A request without the account: never the password, a 401 its answer.
TEST(PasswordExchange, NoPasswordScopeSendsNone) {
  const std::string url = "https://dav.example.com/ann/book/";
  FakeTransport transport;
  transport.AnswerStatus("PROPFIND", url, 401, kBasic);
  PasswordScope scope = PasswordScope::NoPassword();
  HttpResponse response;
  std::string finalUrl;
  ASSERT_EQ(Propfind(transport, scope, url, response, finalUrl), DavStatus::kOk);
  EXPECT_EQ(response.status, 401);
  EXPECT_EQ(Sent(transport), (std::vector<std::string>{"PROPFIND " + url}));
}

TEST(PasswordExchange, ARedirectToAnotherHostCarriesNone) {
  const std::string named = "https://dav.example.com/ann/book/";
  const std::string elsewhere = "https://cards.example.net/ann/book/";
  for (bool elsewhereAsks : {false, true}) {
    SCOPED_TRACE(elsewhereAsks ? "the other host asks" : "the other host needs none");
    for (bool find : {false, true}) {
      SCOPED_TRACE(find ? "Find" : "a sync");
      FakeTransport transport;
      transport.AskForPassword("https://dav.example.com");
      transport.AnswerStatus("PROPFIND", named, 301, {{"Location", elsewhere}});
      if (elsewhereAsks) transport.AskForPassword("https://cards.example.net");
      transport.Answer207("PROPFIND", elsewhere, "<multistatus/>");
      PasswordScope scope = find ? PasswordScope::ForFind(named) : PasswordScope::ForSync(named);
      HttpResponse response;
      std::string finalUrl;
      // The password kept from a host that asks for it: not "refused".
      EXPECT_EQ(Propfind(transport, scope, named, response, finalUrl),
                elsewhereAsks ? DavStatus::kRedirectRefused : DavStatus::kOk);
      EXPECT_EQ(Sent(transport), (std::vector<std::string>{"PROPFIND " + named, "PROPFIND " + named + " +password",
                                                           "PROPFIND " + elsewhere}));
    }
  }
  // From a loopback server to the loopback address under another name:
  // followed, as before, but without the password.
  FakeTransport transport;
  transport.AskForPassword("http://127.0.0.1:5232");
  transport.AnswerStatus("PROPFIND", "http://127.0.0.1:5232/", 302, {{"Location", "http://localhost:5232/"}});
  transport.Answer207("PROPFIND", "http://localhost:5232/", "<multistatus/>");
  PasswordScope scope = PasswordScope::ForFind("http://127.0.0.1:5232");
  HttpResponse response;
  std::string finalUrl;
  EXPECT_EQ(Propfind(transport, scope, "http://127.0.0.1:5232/", response, finalUrl), DavStatus::kOk);
  EXPECT_EQ(Sent(transport), (std::vector<std::string>{"PROPFIND http://127.0.0.1:5232/",
                                                       "PROPFIND http://127.0.0.1:5232/ +password",
                                                       "PROPFIND http://localhost:5232/"}));
}

TEST(PasswordExchange, FindCarriesItToTheSameDomainOverHttpsAfterThatHostAsks) {
  const std::string wellKnown = "https://contacts.icloud.com/.well-known/carddav";
  const std::string moved = "https://p42-contacts.icloud.com/1234/principal/";
  FakeTransport transport;
  transport.AskForPassword("https://contacts.icloud.com");
  transport.AskForPassword("https://p42-contacts.icloud.com");
  transport.AnswerStatus("PROPFIND", wellKnown, 301, {{"Location", moved}});
  transport.Answer207("PROPFIND", moved, "<multistatus/>");
  PasswordScope scope = PasswordScope::ForFind("https://contacts.icloud.com");
  HttpResponse response;
  std::string finalUrl;
  ASSERT_EQ(Propfind(transport, scope, wellKnown, response, finalUrl), DavStatus::kOk);
  EXPECT_EQ(finalUrl, moved);
  // Each host gets it only after its own 401.
  EXPECT_EQ(Sent(transport), (std::vector<std::string>{"PROPFIND " + wellKnown, "PROPFIND " + wellKnown + " +password",
                                                       "PROPFIND " + moved, "PROPFIND " + moved + " +password"}));
  // A sync of that address book is then the book's host's alone.
  transport.requests.clear();
  PasswordScope sync = PasswordScope::ForSync(moved);
  ASSERT_EQ(Propfind(transport, sync, moved, response, finalUrl), DavStatus::kOk);
  EXPECT_EQ(Sent(transport), (std::vector<std::string>{"PROPFIND " + moved, "PROPFIND " + moved + " +password"}));
  // The same move during a sync carries none.
  transport.requests.clear();
  PasswordScope named = PasswordScope::ForSync("https://contacts.icloud.com/");
  EXPECT_EQ(Propfind(transport, named, wellKnown, response, finalUrl), DavStatus::kRedirectRefused);
  EXPECT_EQ(Sent(transport), (std::vector<std::string>{"PROPFIND " + wellKnown, "PROPFIND " + wellKnown + " +password",
                                                       "PROPFIND " + moved}));
}

// The address book's requests: its host gets the password after its 401
// and at once from then on, also in the next sync sharing the memory; a
// card an answer names on another host is sent there without it.
TEST(PasswordExchange, TheAddressBookKeepsItToItsHost) {
  const std::string book = "https://dav.example.com/ann/book/";
  FakeTransport transport;
  transport.AskForPassword("https://dav.example.com");
  transport.AskForPassword("https://cards.example.net");
  transport.AnswerStatus("DELETE", book + "a.vcf", 204);
  transport.AnswerStatus("DELETE", book + "b.vcf", 204);
  transport.AnswerStatus("PUT", book + "c.vcf", 201, {{"ETag", "\"1\""}});
  NoXml parser;
  ChallengeMemory memory;
  {
    HttpDavServer server(transport, parser, book, &memory);
    EXPECT_EQ(server.Remove("/ann/book/a.vcf", "\"e\""), DavStatus::kOk);
    EXPECT_EQ(server.Remove("b.vcf", "\"e\""), DavStatus::kOk);
    EXPECT_EQ(server.Remove("https://cards.example.net/ann/x.vcf", "\"e\""), DavStatus::kRedirectRefused);
  }
  {
    HttpDavServer nextSync(transport, parser, book, &memory);
    std::string etag;
    EXPECT_EQ(nextSync.Create("/ann/book/c.vcf", "BEGIN:VCARD\r\nEND:VCARD\r\n", etag), DavStatus::kOk);
    EXPECT_EQ(etag, "\"1\"");
  }
  EXPECT_EQ(Sent(transport), (std::vector<std::string>{
                                 "DELETE " + book + "a.vcf",
                                 "DELETE " + book + "a.vcf +password",
                                 "DELETE " + book + "b.vcf +password",
                                 "DELETE https://cards.example.net/ann/x.vcf",
                                 "PUT " + book + "c.vcf +password",
                             }));
}

}  // namespace
