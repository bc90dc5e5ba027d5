/*
 * Checks how addresses are split, resolved, compared and judged, and then how those rules act on
 * redirects. Most tests are tables of input and expected text, run through one function and
 * labelled with the input so that a failing row can be told from the rest. The rules build on one
 * another: plain http is for loopback hosts only, the redirect rule follows from that, and
 * SendFollowingRedirects applies both. The last test drives that function with ScriptedTransport,
 * which records the addresses asked so that a refusal before sending can be told from one after.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "addressbook/sync/carddav_protocol.h"
#include "addressbook/sync/dav_discovery.h"
#include "addressbook/sync/dav_exchange.h"
#include "addressbook/sync/dav_url.h"

namespace {

using namespace zentalo::addressbook::sync;

TEST(Urls, SplitOnlyHttpAndHttpsWithAHost) {
  const auto a = ParseUrl("HTTPS://Contacts.Example.com/ann/book/?x=1#frag");
  // Stops the test when parsing fails, because the lines below dereference the result.
  ASSERT_TRUE(a);
  EXPECT_EQ(a->scheme, "https");
  EXPECT_EQ(a->host, "contacts.example.com");
  EXPECT_EQ(a->port, 443);
  // The query stays part of the path, while the fragment is dropped, as it is not sent to a
  // server.
  EXPECT_EQ(a->path, "/ann/book/?x=1");
  const auto b = ParseUrl("http://[::1]:5232");
  ASSERT_TRUE(b);
  // The brackets of an IPv6 host are taken off here and put back by OriginOf, where they keep the
  // address apart from the port.
  EXPECT_EQ(b->host, "::1");
  EXPECT_EQ(b->port, 5232);
  EXPECT_EQ(b->path, "/");
  EXPECT_EQ(OriginOf(*b), "http://[::1]:5232");
  // Ports run from 1 to 65535, so 0 and 65536 are the nearest values outside the range. A host may
  // not be empty, and user information makes the whole address invalid.
  for (const char* bad : {"ftp://host/", "host/path", "https://", "https://:443/", "https://ann:pw@host/",
                          "https://host:0/", "https://host:65536/", "https://host:12a/", "https://[::1/"}) {
    EXPECT_FALSE(ParseUrl(bad)) << bad;
  }
}

// The base's last slash decides: against /ann/book/ the name x.vcf gives /ann/book/x.vcf, but
// against /ann/book it replaces "book" and gives /ann/x.vcf. A reference starting with two slashes
// takes only the scheme from the base, so port 8443 is not carried over. In ./c/./d/../e the
// single dots vanish and ".." removes d, leaving c/e.
TEST(Urls, HrefsResolveAgainstTheBook) {
  const struct {
    const char* base;
    const char* reference;
    const char* expected;
  } cases[] = {
      {"https://h/ann/book/", "x.vcf", "https://h/ann/book/x.vcf"},
      {"https://h/ann/book/", "/other/x.vcf", "https://h/other/x.vcf"},
      {"https://h/ann/book/", "../x.vcf", "https://h/ann/x.vcf"},
      {"https://h/ann/book", "x.vcf", "https://h/ann/x.vcf"},
      {"https://h:8443/ann/", "//p12-contacts.icloud.com/1/", "https://p12-contacts.icloud.com/1/"},
      {"https://h/ann/", "https://p12-contacts.icloud.com/1/carddavhome/", "https://p12-contacts.icloud.com/1/carddavhome/"},
      {"http://127.0.0.1:5232/", "/ann/#frag", "http://127.0.0.1:5232/ann/"},
      {"https://h/a/b/", "./c/./d/../e", "https://h/a/b/c/e"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveUrl(c.base, c.reference), c.expected) << c.base << " " << c.reference;
}

// Servers may list the same card by name, by path or by full address, and these must all give one
// key. Blanks around the href are trimmed. The full address is kept when the scheme or the host
// differs, since the path alone would then point at the wrong server.
TEST(Urls, HrefsAreKeptAsPathsOnTheBooksServer) {
  const struct {
    const char* reference;
    const char* expected;
  } cases[] = {
      {"x.vcf", "/ann/book/x.vcf"},
      {" /ann/book/y.vcf\n", "/ann/book/y.vcf"},
      {"https://h/ann/book/z.vcf", "/ann/book/z.vcf"},
      {"https://other/ann/book/z.vcf", "https://other/ann/book/z.vcf"},
      {"http://h/ann/book/z.vcf", "http://h/ann/book/z.vcf"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeHref("https://h/ann/book/", c.reference), c.expected) << c.reference;
}

TEST(Urls, PlainHttpOnlyOnTheLoopbackAddress) {
  for (const char* host : {"127.0.0.1", "127.1.2.3", "localhost", "LocalHost", "::1", "[::1]"}) {
    EXPECT_TRUE(IsLoopbackHost(host)) << host;
  }
  // The whole host has to match: four numeric parts beginning with 127, each in range, or the
  // exact name or IPv6 address. Merely starting with loopback text is not enough, three parts are
  // too few, and 1000 is too large for a part.
  for (const char* host : {"128.0.0.1", "127.0.0.1.evil.com", "127.0.0", "localhost.evil.com", "::2", "10.0.0.1",
                           "127.0.0.1000"}) {
    EXPECT_FALSE(IsLoopbackHost(host)) << host;
  }
  EXPECT_TRUE(IsAllowedUrl("https://example.com/"));
  EXPECT_TRUE(IsAllowedUrl("http://127.0.0.1:5232/"));
  EXPECT_FALSE(IsAllowedUrl("http://example.com/"));
  EXPECT_FALSE(IsAllowedUrl("ftp://127.0.0.1/"));
}

// An https address may not lead to http even on the same host or on loopback. From plain http on
// loopback, another loopback port or any https address will do.
TEST(Urls, RedirectsGoOnlyToHttpsOrWithinLoopback) {
  const struct {
    const char* from;
    const char* to;
    bool allowed;
  } cases[] = {
      {"https://a/", "https://b/", true},
      {"https://a/", "http://a/", false},
      {"https://a/", "http://127.0.0.1/", false},
      {"http://127.0.0.1:1/", "http://localhost:2/", true},
      {"http://127.0.0.1:1/", "https://a/", true},
      {"http://127.0.0.1:1/", "http://a/", false},
      {"https://a/", "ftp://a/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsAllowedRedirect(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

// Made for comparing, so a full address and a bare path give the same text. The root keeps its
// slash, and the cut-off escape in /a%2 is left as it stands.
TEST(Urls, ComparablePathsIgnoreEncodingAndTheTrailingSlash) {
  EXPECT_EQ(ComparablePath("/ann/My%20Book/"), "/ann/My Book");
  EXPECT_EQ(ComparablePath("https://h/ann/My Book"), "/ann/My Book");
  EXPECT_EQ(ComparablePath("https://h"), "/");
  EXPECT_EQ(ComparablePath("/"), "/");
  EXPECT_EQ(ComparablePath("/a%2"), "/a%2");
}

// A bare host gets https and an e-mail address gives its domain. An empty result means there is
// nothing to start from, whether the text was empty, lacked a domain, had another scheme or held a
// login.
TEST(Discovery, WhatIsTypedGivesTheStartingAddress) {
  const struct {
    const char* typed;
    const char* expected;
  } cases[] = {
      {"https://dav.example.com/ann/", "https://dav.example.com/ann/"},
      {" contacts.icloud.com ", "https://contacts.icloud.com"},
      {"cloud.example.org:8443/remote.php/dav", "https://cloud.example.org:8443/remote.php/dav"},
      {"ann@fastmail.com", "https://fastmail.com"},
      {"http://127.0.0.1:5232", "http://127.0.0.1:5232"},
      {"", ""},
      {"ann@", ""},
      {"ftp://x/", ""},
      // A user and password typed into the address: nothing to start from.
      {"ann:pw@dav.example.com", ""},
      {"https://ann:pw@dav.example.com/dav", ""},
      {"https://ann@dav.example.com/dav", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DiscoveryStartUrl(c.typed), c.expected) << c.typed;
}

// Counts labels from the right. In a.b.example.com.au the last is a country and "com" a common
// second level, so three labels are kept; in dav.example.jp "example" is no such level, so two
// are. Case and a final dot do not matter. Since localhost and co.uk both give an empty string,
// equal results mean a shared domain only when they are not empty.
TEST(Urls, RegistrableDomainByTheSmallRule) {
  const struct {
    const char* host;
    const char* domain;
  } cases[] = {
      // The last two labels.
      {"p42-contacts.icloud.com", "icloud.com"},
      {"contacts.icloud.com", "icloud.com"},
      {"icloud.com", "icloud.com"},
      {"carddav.fastmail.com", "fastmail.com"},
      {"dav.mailbox.org", "mailbox.org"},
      {"cloud.example.de", "example.de"},
      {"Contacts.iCloud.COM.", "icloud.com"},
      // Three under a country's common second level.
      {"dav.example.co.uk", "example.co.uk"},
      {"example.co.uk", "example.co.uk"},
      {"a.b.example.com.au", "example.com.au"},
      {"mail.uni.ac.at", "uni.ac.at"},
      {"www.example.edu.pl", "example.edu.pl"},
      {"x.gov.uk", "x.gov.uk"},
      {"x.net.nz", "x.net.nz"},
      {"x.org.br", "x.org.br"},
      // Not a country: two labels stay two.
      {"dav.co.com", "co.com"},
      {"a.com.org", "com.org"},
      // Another second level under a country counts as a name of its own.
      {"dav.example.jp", "example.jp"},
      // The name only looks like another's: its own last labels decide.
      {"contacts.icloud.com.evil.net", "evil.net"},
      {"icloud.com-evil.net", "com-evil.net"},
      // A suffix alone, and hosts without a domain.
      {"co.uk", ""},
      {"com", ""},
      {"localhost", ""},
      {"127.0.0.1", ""},
      {"10.0.0.5", ""},
      {"::1", ""},
      {"[::1]", ""},
      {"a..com", ""},
      {".com", ""},
      {"", ""},
      // The known limit: a shared-hosting suffix the rule does not list.
      {"ann.github.io", "github.io"},
  };
  for (const auto& c : cases) EXPECT_EQ(RegistrableDomain(c.host), c.domain) << c.host;
}

// Only the part before the path or query counts, and its last '@' ends the user: ann:p@ss@ is
// removed whole. Without a scheme, a lone name before '@' is read as an e-mail address, even with
// a port after the host, but a password or a path makes it a user. With a scheme, any '@' before
// the host marks a user, even an empty one.
TEST(Urls, UserInformationInATypedServer) {
  const struct {
    const char* typed;
    bool userInfo;
    const char* without;
  } cases[] = {
      {"dav.example.com", false, "dav.example.com"},
      {"https://dav.example.com/ann/", false, "https://dav.example.com/ann/"},
      {"http://127.0.0.1:5232", false, "http://127.0.0.1:5232"},
      // An e-mail address names its domain, not a user of the server.
      {"ann@fastmail.com", false, "ann@fastmail.com"},
      {"ann@example.com:8443", false, "ann@example.com:8443"},
      // An '@' in the path or query is no user.
      {"https://dav.example.com/ann@example.com/", false, "https://dav.example.com/ann@example.com/"},
      {"dav.example.com/users/ann@example.com", false, "dav.example.com/users/ann@example.com"},
      {"https://dav.example.com/?u=ann@x", false, "https://dav.example.com/?u=ann@x"},
      // A user and password before the host, in any form.
      {"ann:pw@dav.example.com", true, "dav.example.com"},
      {"ann:@dav.example.com", true, "dav.example.com"},
      {"ann:p@ss@dav.example.com", true, "dav.example.com"},
      {"https://ann:pw@dav.example.com/dav", true, "https://dav.example.com/dav"},
      {"HTTPS://ann:pw@dav.example.com", true, "HTTPS://dav.example.com"},
      {"https://ann@dav.example.com/dav", true, "https://dav.example.com/dav"},
      {"https://ann@example.com@dav.example.com/", true, "https://dav.example.com/"},
      {"https://@dav.example.com/", true, "https://dav.example.com/"},
      {"http://ann:pw@127.0.0.1:5232/ann/", true, "http://127.0.0.1:5232/ann/"},
      {"ann@dav.example.com/dav", true, "dav.example.com/dav"},
      {"ann:pw@dav.example.com:8443/dav", true, "dav.example.com:8443/dav"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HasUserInfo(c.typed), c.userInfo) << c.typed;
    // Scheme spelling, port and path survive the removal, and text without user information comes
    // back unchanged. DiscoveryStartUrl gives nothing for an address with a login, so this is the
    // form that can still be used.
    EXPECT_EQ(WithoutUserInfo(c.typed), c.without) << c.typed;
  }
}

// Answers by address, with every request kept.
class ScriptedTransport : public HttpTransport {
 public:
  // Looked up by the exact text of the address. One that is not listed gets a 207, so a test names
  // only the hops and the chain ends at the first address missing here.
  std::map<std::string, std::pair<int, std::string>> redirects;  // url -> status, Location
  std::vector<std::string> asked;
  TransportOutcome Send(const HttpRequest& request, HttpResponse& response) override {
    // Recorded before the lookup, so redirected requests count as well as the final one.
    asked.push_back(request.url);
    auto it = redirects.find(request.url);
    if (it == redirects.end()) {
      response.status = 207;
      return TransportOutcome::kOk;
    }
    response.status = it->second.first;
    response.headers.emplace_back("location", it->second.second);
    return TransportOutcome::kOk;
  }
};

TEST(Redirects, FollowedWithinTheRuleAndRefusedOtherwise) {
  ScriptedTransport transport;
  // The first Location is a bare path and must be resolved against the address just asked; the
  // second is a full address on another https host.
  transport.redirects["https://a/.well-known/carddav"] = {301, "/dav/"};
  transport.redirects["https://a/dav/"] = {308, "https://b.example/dav/"};
  HttpResponse response;
  std::string finalUrl;
  EXPECT_EQ(SendFollowingRedirects(transport, HttpRequest{"PROPFIND", "https://a/.well-known/carddav", {}, {}},
                                   response, finalUrl),
            DavStatus::kOk);
  EXPECT_EQ(finalUrl, "https://b.example/dav/");
  EXPECT_EQ(transport.asked, (std::vector<std::string>{"https://a/.well-known/carddav", "https://a/dav/",
                                                       "https://b.example/dav/"}));

  // Steps down from https to http on the same host, which IsAllowedRedirect forbids.
  transport.redirects["https://down/"] = {302, "http://down/"};
  EXPECT_EQ(SendFollowingRedirects(transport, HttpRequest{"PROPFIND", "https://down/", {}, {}}, response, finalUrl),
            DavStatus::kRedirectRefused);
  // An https address pointing at itself passes the redirect rule at every step, so the following
  // has to be bounded separately. It ends with the same status as a forbidden target.
  transport.redirects["https://loop/"] = {307, "https://loop/"};
  EXPECT_EQ(SendFollowingRedirects(transport, HttpRequest{"PROPFIND", "https://loop/", {}, {}}, response, finalUrl),
            DavStatus::kRedirectRefused);
  // Drops the addresses of the earlier sends, so that the emptiness check below speaks for the
  // next one alone.
  transport.asked.clear();
  // The first address is checked too, not just redirect targets: plain http outside loopback fails
  // with kTlsRefused before the transport is called.
  EXPECT_EQ(SendFollowingRedirects(transport, HttpRequest{"PROPFIND", "http://example.com/", {}, {}}, response,
                                   finalUrl),
            DavStatus::kTlsRefused);
  EXPECT_TRUE(transport.asked.empty());
}

}  // namespace
