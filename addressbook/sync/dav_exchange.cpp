#include "addressbook/sync/dav_exchange.h"

#include <new>
#include <utility>

#include "addressbook/sync/carddav_protocol.h"
#include "addressbook/sync/dav_names.h"
#include "addressbook/sync/dav_url.h"

namespace zentalo::addressbook::sync {

DavStatus StatusOfTransport(TransportOutcome outcome) {
  switch (outcome) {
    case TransportOutcome::kOk: return DavStatus::kOk;
    case TransportOutcome::kUnreachable: return DavStatus::kUnreachable;
    // Plain http beyond this machine cannot be made safe: as untrusted as a bad certificate.
    case TransportOutcome::kTlsRefused:
    case TransportOutcome::kInsecure: return DavStatus::kTlsRefused;
    case TransportOutcome::kTooLarge: return DavStatus::kTooLarge;
    case TransportOutcome::kCancelled: return DavStatus::kCancelled;
  }
  return DavStatus::kServerError;
}

namespace {

bool IsRedirect(int status) { return status == 301 || status == 302 || status == 307 || status == 308; }

// Answers a server gives for an address whatever the request's body. Not
// a 404: for a card about to be made it says nothing of the request.
bool AnswersAnyBody(int status) { return status == 401 || IsRedirect(status); }

// One address asked, with the second try and the probe described in the
// header. `mayBeAsked`: the request goes without the password to a host
// that may have it, whose 401 would be its challenge.
TransportOutcome SendOnce(HttpTransport& transport, const HttpRequest& request, bool mayBeAsked,
                          HttpResponse& response) {
  response = HttpResponse{};
  TransportOutcome outcome = transport.Send(request, response);
  if (outcome == TransportOutcome::kUnreachable) {
    // Once more: a connection the server closed while it sat idle fails
    // the first request sent on it. Every request that changes a card is
    // conditional (If-Match, If-None-Match), so a second try of one that
    // did arrive gets 412 or 404 and never makes a copy.
    response = HttpResponse{};
    outcome = transport.Send(request, response);
  }
  if (outcome == TransportOutcome::kUnreachable && !request.body.empty()) {
    // A server that answers without reading the body (a refused login, a
    // moved address) and then closes resets the connection if
    // the body arrives after it has stopped reading, and the reset can
    // overtake its answer, every time the timing is the same (Radicale
    // does this). The same address asked without a body gets the same
    // answer; only such answers stand in for the request's. Without the
    // password the probe is a PROPFIND (depth 0, no body: a read), which
    // a server asking for it refuses as it refused the request; OPTIONS
    // many servers (Radicale) answer to anybody.
    HttpRequest probe;
    probe.url = request.url;
    probe.authorize = request.authorize;
    if (mayBeAsked) {
      probe.method = dav::kMethodPropfind;
      probe.headers.emplace_back(dav::kHeaderDepth, "0");
    } else {
      probe.method = dav::kMethodOptions;
    }
    HttpResponse answer;
    if (transport.Send(probe, answer) == TransportOutcome::kOk && AnswersAnyBody(answer.status)) {
      response = std::move(answer);
      outcome = TransportOutcome::kOk;
    }
  }
  return outcome;
}

}  // namespace

DavStatus SendFollowingRedirects(HttpTransport& transport, PasswordScope& scope, HttpRequest request,
                                 HttpResponse& response, std::string& finalUrl) {
  if (!IsAllowedUrl(request.url)) return DavStatus::kTlsRefused;
  for (int hop = 0;; ++hop) {
    // Never before the host asked, never to a host that may not have it.
    request.authorize = scope.Authorizes(request.url);
    const bool mayBeAsked = !request.authorize && scope.MayHave(request.url);
    TransportOutcome outcome = SendOnce(transport, request, mayBeAsked, response);
    if (outcome == TransportOutcome::kOk && mayBeAsked && scope.TakeChallenge(request.url, response)) {
      request.authorize = true;
      outcome = SendOnce(transport, request, false, response);
    }
    if (outcome != TransportOutcome::kOk) return StatusOfTransport(outcome);
    const int status = response.status;
    if (status == 401 && scope.Withholds(request.url)) return DavStatus::kRedirectRefused;
    const bool redirect = IsRedirect(status);
    const std::string* location = FindHeader(response.headers, dav::kHeaderLocation);
    if (!redirect || location == nullptr) {
      finalUrl = request.url;
      return DavStatus::kOk;
    }
    if (hop == kMaxRedirects) return DavStatus::kRedirectRefused;
    std::string target = ResolveUrl(request.url, *location);
    if (target.empty() || !IsAllowedRedirect(request.url, target)) return DavStatus::kRedirectRefused;
    scope.SentOn(request.url, target);
    request.url = std::move(target);
  }
}

DavStatus SendFollowingRedirects(HttpTransport& transport, HttpRequest request, HttpResponse& response,
                                 std::string& finalUrl) {
  PasswordScope scope = PasswordScope::NoPassword();
  return SendFollowingRedirects(transport, scope, std::move(request), response, finalUrl);
}

DavStatus SendDavXml(HttpTransport& transport, XmlParser& parser, PasswordScope& scope, const char* method,
                     const std::string& url, const char* depth, std::string body, DavXmlAnswer& answer,
                     DavBody read) {
  try {
    answer = DavXmlAnswer{};
    HttpRequest request;
    request.method = method;
    request.url = url;
    request.headers.emplace_back(dav::kHeaderContentType, dav::kXmlContent);
    request.headers.emplace_back(dav::kHeaderDepth, depth);
    request.body = std::move(body);
    HttpResponse response;
    const DavStatus sent = SendFollowingRedirects(transport, scope, std::move(request), response, answer.finalUrl);
    if (sent != DavStatus::kOk) return sent;
    answer.status = response.status;
    std::string error;
    if (response.status != 207) {
      if (!response.body.empty() && !parser.Parse(response.body, answer.errorBody, error)) answer.errorBody = XmlElement{};
      // A 2xx other than 207 is no answer to a PROPFIND or REPORT.
      const DavStatus mapped = StatusOfHttp(response.status);
      return mapped == DavStatus::kOk ? DavStatus::kServerError : mapped;
    }
    if (read == DavBody::kKept) {
      answer.body = std::move(response.body);
      return DavStatus::kOk;
    }
    switch (parser.ReadTree(response.body, answer.root, error)) {
      case XmlOutcome::kOk: return DavStatus::kOk;
      case XmlOutcome::kTooLarge: return DavStatus::kTooLarge;
      case XmlOutcome::kNotReadable: break;
    }
    return DavStatus::kServerError;
  } catch (const std::bad_alloc&) {
    // The request, the transport's answer or its parts did not fit.
    answer = DavXmlAnswer{};
    return DavStatus::kTooLarge;
  }
}

}  // namespace zentalo::addressbook::sync
