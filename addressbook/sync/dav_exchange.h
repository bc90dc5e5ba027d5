#pragma once

#include <string>

#include "addressbook/sync/dav_server.h"
#include "addressbook/sync/http_transport.h"
#include "addressbook/sync/password_scope.h"
#include "addressbook/sync/xml_tree.h"

// One request of the CardDAV sync (Zentalo's own) with the redirects the
// sync allows: the transport follows none, this follows a few, each only
// to https or from the loopback address to the loopback address. The
// account's password goes as `scope` allows (password_scope.h).
namespace zentalo::addressbook::sync {

inline constexpr int kMaxRedirects = 5;

// Sends `request`; a 301, 302, 307 or 308 with a Location is sent again
// (same method, headers and body) to the new address. `finalUrl` is the
// address that answered. kOk means an HTTP answer came (any status); a
// transport failure or a refused redirect gives its DavStatus. A failed
// request is tried once more; one with a body that fails again is asked
// without one (OPTIONS), and a 401 or a redirect to that stands in
// for the request's answer (servers refusing before reading the body may
// reset the connection ahead of their answer).
// Each address gets the password only when `scope` authorizes it; a 401
// offering Basic from a host that may have the password is asked again
// with it (once; when such a request is reset, the probe is a PROPFIND
// without a body, whose 401 stands in as the challenge), and a 401 from a
// host the scope keeps the password from is kRedirectRefused: the
// password was kept from it, not refused by it.
DavStatus SendFollowingRedirects(HttpTransport& transport, PasswordScope& scope, HttpRequest request,
                                 HttpResponse& response, std::string& finalUrl);
// The same without the password: a 401 is an answer like any other.
DavStatus SendFollowingRedirects(HttpTransport& transport, HttpRequest request, HttpResponse& response,
                                 std::string& finalUrl);

// The answer to a PROPFIND or REPORT (sent as above, with the XML
// content type and `depth`). kOk when a 207 came and its body was read:
// parsed into `root`, or with DavBody::kKept moved unread into `body`, for
// an answer read as it is parsed (carddav_protocol.h). `status` is the
// HTTP status (0 when no answer came) and `errorBody` (when given) the
// parsed body of any other answer that was XML. A body beyond the parser's
// limits, or one there is not the memory for, is kTooLarge; nothing throws.
enum class DavBody { kParsed, kKept };
struct DavXmlAnswer {
  XmlElement root;
  std::string body;
  int status = 0;
  std::string finalUrl;
  XmlElement errorBody;
};
DavStatus SendDavXml(HttpTransport& transport, XmlParser& parser, PasswordScope& scope, const char* method,
                     const std::string& url, const char* depth, std::string body, DavXmlAnswer& answer,
                     DavBody read = DavBody::kParsed);

// The DavStatus of a transport outcome other than kOk.
DavStatus StatusOfTransport(TransportOutcome outcome);

}  // namespace zentalo::addressbook::sync
