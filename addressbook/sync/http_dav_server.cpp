#include "addressbook/sync/http_dav_server.h"

#include <algorithm>
#include <utility>

#include "addressbook/sync/carddav_protocol.h"
#include "addressbook/sync/dav_exchange.h"
#include "addressbook/sync/dav_names.h"
#include "addressbook/sync/dav_url.h"

namespace zentalo::addressbook::sync {

HttpDavServer::HttpDavServer(HttpTransport& transport, XmlParser& parser, std::string bookUrl)
    : transport_(transport), parser_(parser), bookUrl_(std::move(bookUrl)) {}

std::string HttpDavServer::UrlOf(const std::string& href) const { return ResolveUrl(bookUrl_, href); }

DavStatus HttpDavServer::Send(HttpRequest request, HttpResponse& response) {
  std::string finalUrl;
  return SendFollowingRedirects(transport_, std::move(request), response, finalUrl);
}

DavStatus HttpDavServer::Describe(AddressBookState& state) {
  DavXmlAnswer answer;
  const DavStatus sent = SendDavXml(
      transport_, parser_, dav::kMethodPropfind, bookUrl_, "0",
      PropfindBody({DavProperty::kGetCtag, DavProperty::kSyncToken, DavProperty::kSupportedAddressData}), answer);
  if (sent != DavStatus::kOk) return sent;
  return ReadBookState(answer.root, bookUrl_, state) ? DavStatus::kOk : DavStatus::kServerError;
}

DavStatus HttpDavServer::ChangesSinceToken(const std::string& token, ChangesSince& changes) {
  DavXmlAnswer answer;
  const DavStatus sent =
      SendDavXml(transport_, parser_, dav::kMethodReport, bookUrl_, "0", SyncCollectionBody(token), answer);
  if (answer.status != 0 && answer.status != 207) {
    // A 2xx other than 207 carries no changes.
    const DavStatus refused = StatusOfSyncReport(answer.status, &answer.errorBody);
    return refused == DavStatus::kOk ? DavStatus::kServerError : refused;
  }
  if (sent != DavStatus::kOk) return sent;
  return ReadChanges(answer.root, bookUrl_, changes) ? DavStatus::kOk : DavStatus::kServerError;
}

DavStatus HttpDavServer::ListCards(std::vector<CardRef>& cards) {
  DavXmlAnswer answer;
  const DavStatus sent = SendDavXml(transport_, parser_, dav::kMethodPropfind, bookUrl_, "1",
                                    PropfindBody({DavProperty::kResourceType, DavProperty::kGetEtag}), answer);
  if (sent != DavStatus::kOk) return sent;
  return ReadCardList(answer.root, bookUrl_, cards) ? DavStatus::kOk : DavStatus::kServerError;
}

DavStatus HttpDavServer::Multiget(const std::vector<std::string>& hrefs, MultigetResult& result) {
  result = MultigetResult{};
  for (std::size_t begin = 0; begin < hrefs.size(); begin += kMultigetBatch) {
    const std::size_t end = std::min(hrefs.size(), begin + kMultigetBatch);
    const DavStatus status = MultigetPart(hrefs, begin, end, result);
    if (status != DavStatus::kOk) return status;
  }
  return DavStatus::kOk;
}

DavStatus HttpDavServer::MultigetPart(const std::vector<std::string>& hrefs, std::size_t begin, std::size_t end,
                                      MultigetResult& result) {
  const std::vector<std::string> batch(hrefs.begin() + static_cast<std::ptrdiff_t>(begin),
                                      hrefs.begin() + static_cast<std::ptrdiff_t>(end));
  DavXmlAnswer answer;
  const DavStatus sent =
      SendDavXml(transport_, parser_, dav::kMethodReport, bookUrl_, "1", MultigetBody(batch), answer);
  if (sent == DavStatus::kTooLarge) {
    if (end - begin == 1) {
      result.tooLarge.push_back(hrefs[begin]);
      return DavStatus::kOk;
    }
    const std::size_t middle = begin + (end - begin) / 2;
    const DavStatus first = MultigetPart(hrefs, begin, middle, result);
    return first != DavStatus::kOk ? first : MultigetPart(hrefs, middle, end, result);
  }
  if (sent != DavStatus::kOk) return sent;
  return ReadMultiget(answer.root, bookUrl_, result) ? DavStatus::kOk : DavStatus::kServerError;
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
  return Put(href, dav::kHeaderIfNoneMatch, "*", vcard, etag);
}

DavStatus HttpDavServer::Update(const std::string& href, const std::string& etag, const std::string& vcard,
                                std::string& newEtag) {
  return Put(href, dav::kHeaderIfMatch, etag, vcard, newEtag);
}

DavStatus HttpDavServer::Remove(const std::string& href, const std::string& etag) {
  HttpRequest request;
  request.method = dav::kMethodDelete;
  request.url = UrlOf(href);
  // Without an ETag (a card never read back) the removal is unconditional.
  if (!etag.empty()) request.headers.emplace_back(dav::kHeaderIfMatch, etag);
  HttpResponse response;
  const DavStatus sent = Send(std::move(request), response);
  if (sent != DavStatus::kOk) return sent;
  return StatusOfHttp(response.status);
}

}  // namespace zentalo::addressbook::sync
