#include "addressbook/sync/http_dav_server.h"

#include <algorithm>
#include <new>
#include <utility>

#include "addressbook/sync/carddav_protocol.h"
#include "addressbook/sync/dav_exchange.h"
#include "addressbook/sync/dav_names.h"
#include "addressbook/sync/dav_url.h"

namespace zentalo::addressbook::sync {
namespace {

// One call of the DavServer: memory running out on the way means an answer
// too large to hold, never an exception out of the call.
template <class Call>
DavStatus Guarded(Call&& call) {
  try {
    return call();
  } catch (const std::bad_alloc&) {
    return DavStatus::kTooLarge;
  }
}

}  // namespace

HttpDavServer::HttpDavServer(HttpTransport& transport, XmlParser& parser, std::string bookUrl,
                             ChallengeMemory* challenges)
    : transport_(transport),
      parser_(parser),
      bookUrl_(std::move(bookUrl)),
      scope_(PasswordScope::ForSync(bookUrl_, challenges)) {}

std::string HttpDavServer::UrlOf(const std::string& href) const { return ResolveUrl(bookUrl_, href); }

DavStatus HttpDavServer::Send(HttpRequest request, HttpResponse& response) {
  std::string finalUrl;
  return SendFollowingRedirects(transport_, scope_, std::move(request), response, finalUrl);
}

DavStatus HttpDavServer::Describe(AddressBookState& state) {
  return Guarded([&] {
    DavXmlAnswer answer;
    const DavStatus sent = SendDavXml(
        transport_, parser_, scope_, dav::kMethodPropfind, bookUrl_, "0",
        PropfindBody({DavProperty::kGetCtag, DavProperty::kSyncToken, DavProperty::kSupportedAddressData}), answer,
        DavBody::kKept);
    if (sent != DavStatus::kOk) return sent;
    return ReadBookState(parser_, answer.body, bookUrl_, state);
  });
}

DavStatus HttpDavServer::ChangesSinceToken(const std::string& token, ChangesSince& changes) {
  return Guarded([&] {
    DavXmlAnswer answer;
    const DavStatus sent = SendDavXml(transport_, parser_, scope_, dav::kMethodReport, bookUrl_, "0",
                                      SyncCollectionBody(token), answer, DavBody::kKept);
    if (answer.status != 0 && answer.status != 207) {
      // A 2xx other than 207 carries no changes.
      const DavStatus refused = StatusOfSyncReport(answer.status, &answer.errorBody);
      return refused == DavStatus::kOk ? DavStatus::kServerError : refused;
    }
    if (sent != DavStatus::kOk) return sent;
    return ReadChanges(parser_, answer.body, bookUrl_, changes);
  });
}

DavStatus HttpDavServer::ListCards(std::vector<CardRef>& cards) {
  return Guarded([&] {
    DavXmlAnswer answer;
    const DavStatus sent =
        SendDavXml(transport_, parser_, scope_, dav::kMethodPropfind, bookUrl_, "1",
                   PropfindBody({DavProperty::kResourceType, DavProperty::kGetEtag}), answer, DavBody::kKept);
    if (sent != DavStatus::kOk) return sent;
    return ReadCardList(parser_, answer.body, bookUrl_, cards);
  });
}

DavStatus HttpDavServer::Multiget(const std::vector<std::string>& hrefs, MultigetResult& result) {
  return Guarded([&] {
    result = MultigetResult{};
    for (std::size_t begin = 0; begin < hrefs.size(); begin += kMultigetBatch) {
      const std::size_t end = std::min(hrefs.size(), begin + kMultigetBatch);
      const DavStatus status = MultigetPart(hrefs, begin, end, result);
      if (status != DavStatus::kOk) return status;
    }
    return DavStatus::kOk;
  });
}

DavStatus HttpDavServer::MultigetPart(const std::vector<std::string>& hrefs, std::size_t begin, std::size_t end,
                                      MultigetResult& result) {
  // Whatever this answer took is given back before the halves are asked.
  const DavStatus status = Guarded([&] {
    const std::vector<std::string> batch(hrefs.begin() + static_cast<std::ptrdiff_t>(begin),
                                        hrefs.begin() + static_cast<std::ptrdiff_t>(end));
    DavXmlAnswer answer;
    const DavStatus sent = SendDavXml(transport_, parser_, scope_, dav::kMethodReport, bookUrl_, "1",
                                      MultigetBody(batch), answer, DavBody::kKept);
    if (sent != DavStatus::kOk) return sent;
    return ReadMultiget(parser_, answer.body, bookUrl_, result);
  });
  if (status != DavStatus::kTooLarge) return status;
  if (end - begin == 1) {
    result.tooLarge.push_back(hrefs[begin]);
    return DavStatus::kOk;
  }
  const std::size_t middle = begin + (end - begin) / 2;
  const DavStatus first = MultigetPart(hrefs, begin, middle, result);
  return first != DavStatus::kOk ? first : MultigetPart(hrefs, middle, end, result);
}

DavStatus HttpDavServer::Put(const std::string& href, const char* conditionHeader, const std::string& condition,
                             const std::string& vcard, std::string& etag) {
  etag.clear();
  HttpRequest request;
  request.method = dav::kMethodPut;
  request.url = UrlOf(href);
  request.headers.emplace_back(dav::kHeaderContentType, dav::kVcardContent);
  request.headers.emplace_back(conditionHeader, condition);
  request.body = vcard;
  HttpResponse response;
  const DavStatus sent = Send(std::move(request), response);
  if (sent != DavStatus::kOk) return sent;
  XmlElement errorBody;
  std::string error;
  if ((response.status == 403 || response.status == 409) && !parser_.Parse(response.body, errorBody, error)) {
    errorBody = XmlElement{};
  }
  const DavStatus status = StatusOfWrite(response.status, &errorBody);
  if (status == DavStatus::kOk) {
    if (const std::string* sentEtag = FindHeader(response.headers, dav::kHeaderEtag)) etag = *sentEtag;
  }
  return status;
}

DavStatus HttpDavServer::Create(const std::string& href, const std::string& vcard, std::string& etag) {
  return Guarded([&] { return Put(href, dav::kHeaderIfNoneMatch, "*", vcard, etag); });
}

DavStatus HttpDavServer::Update(const std::string& href, const std::string& etag, const std::string& vcard,
                                std::string& newEtag) {
  return Guarded([&] { return Put(href, dav::kHeaderIfMatch, etag, vcard, newEtag); });
}

DavStatus HttpDavServer::Remove(const std::string& href, const std::string& etag) {
  return Guarded([&] {
    HttpRequest request;
    request.method = dav::kMethodDelete;
    request.url = UrlOf(href);
    // Without an ETag (a card never read back) the removal is unconditional.
    if (!etag.empty()) request.headers.emplace_back(dav::kHeaderIfMatch, etag);
    HttpResponse response;
    const DavStatus sent = Send(std::move(request), response);
    if (sent != DavStatus::kOk) return sent;
    return StatusOfHttp(response.status);
  });
}

}  // namespace zentalo::addressbook::sync
