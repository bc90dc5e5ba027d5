#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

// The CardDAV address book as the sync engine sees it (Zentalo's own
// sync): typed requests with parsed answers. The HTTP, the XML and the
// account's password stay behind this seam (http_dav_server.h); the tests
// put an address book in memory in its place.
namespace zentalo::addressbook::sync {

// How one request ended, as far as the sync cares.
enum class DavStatus {
  kOk,
  kUnreachable,          // no connection, no answer in time, dropped halfway
  kTlsRefused,           // the server's certificate is not trusted
  kPasswordRefused,      // 401
  kNotFound,             // 404
  kPreconditionFailed,   // 412: the card changed on the server, or exists already
  kConflict,             // 409: e.g. a card with this UID under another href
  kInsufficientStorage,  // 507: the account is full
  kTokenRejected,        // sync-collection refused the token (valid-sync-token)
  kUnsupported,          // the server has no such report
  kTooLarge,             // an answer beyond the limits below
  kRedirectRefused,      // a redirect away from https (or from the loopback address), or a
                         // 401 from a host the password is kept from (password_scope.h)
  kCancelled,            // the sync was told to stop
  kRefused,              // another 4xx: the server will not take what it was sent (400, 403, 415, ...)
  kServerError,          // anything else: a 5xx, an answer that cannot be read
};

// Limits on what a server may send: more is refused, never held.
inline constexpr std::size_t kMaxCardBytes = 4u << 20;
inline constexpr std::size_t kMaxResponseBytes = 64u << 20;
// The XML elements of one answer. The longest honest answer is a listing:
// 50,000 cards at 7 elements each (response, href, propstat, prop,
// resourcetype, getetag, status), 11 where a server adds a propstat for
// what it lacks; a multiget batch of 100 cards has about 1,000. A million
// is 20 for each of 50,000 cards. Without it 64 MB of tiny elements would
// be 16 million of them, each far larger read than written.
inline constexpr std::size_t kMaxResponseElements = 1000000;

// Hrefs are the server's paths ("/ann/contacts/x.vcf"), as its answers
// name them; ETags are kept with their quotes, as sent.
struct CardRef {
  std::string href;
  std::string etag;
};

struct CardData {
  std::string href;
  std::string etag;
  std::string vcard;
};

// The address book's own properties (PROPFIND, depth 0).
struct AddressBookState {
  std::string ctag;       // getctag; empty when the server has none
  std::string syncToken;  // empty when the server has no sync-collection
  bool vcard4 = false;    // the server lists vCard 4.0 among what it takes
};

struct ChangesSince {
  std::vector<CardRef> changed;        // new or changed since the token
  std::vector<std::string> removed;    // hrefs gone since the token
  std::string token;                   // the token to ask with next time
  bool more = false;                   // the server sent a part: ask again with `token`
};

struct MultigetResult {
  std::vector<CardData> cards;
  std::vector<std::string> missing;    // hrefs the server no longer has
  std::vector<std::string> tooLarge;   // cards beyond kMaxCardBytes, left on the server
  std::vector<std::string> notCards;   // hrefs whose answer was no vCard: left as they are
};

// No call throws: an answer beyond the limits above, or one there is not
// the memory to read, is kTooLarge.
class DavServer {
 public:
  virtual ~DavServer() = default;

  virtual DavStatus Describe(AddressBookState& state) = 0;
  // REPORT sync-collection from `token` (empty: from the start).
  virtual DavStatus ChangesSinceToken(const std::string& token, ChangesSince& changes) = 0;
  // Every card's href and ETag (PROPFIND, depth 1).
  virtual DavStatus ListCards(std::vector<CardRef>& cards) = 0;
  // REPORT addressbook-multiget of up to kMultigetBatch hrefs.
  virtual DavStatus Multiget(const std::vector<std::string>& hrefs, MultigetResult& result) = 0;
  // PUT with If-None-Match: *. `etag` gets the new ETag when the server
  // sends one, empty otherwise.
  virtual DavStatus Create(const std::string& href, const std::string& vcard, std::string& etag) = 0;
  // PUT with If-Match: `etag`.
  virtual DavStatus Update(const std::string& href, const std::string& etag, const std::string& vcard,
                           std::string& newEtag) = 0;
  // DELETE with If-Match: `etag`.
  virtual DavStatus Remove(const std::string& href, const std::string& etag) = 0;
};

inline constexpr std::size_t kMultigetBatch = 100;

// Set from any thread to make the sync stop at the next request: the
// request under way ends with kCancelled.
using CancelFlag = std::atomic<bool>;

}  // namespace zentalo::addressbook::sync
