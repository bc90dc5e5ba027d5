/*
 * Builds the XML bodies of the CardDAV requests the sync sends and turns the servers' answers into
 * statuses, lists of cards and address book properties. The large answers go through ReadEntries,
 * which has the parser deliver one response at a time; each becomes a DavEntry, and a Take
 * function or StateOf picks out what is wanted. Results are collected in a local value and reach
 * the caller's only once the whole document was read, so a broken answer changes nothing. Answers
 * already held as a tree go through ReadMultistatus instead. A DavEntry points into the XML it was
 * read from and must not outlive it.
 */
#include "addressbook/sync/carddav_protocol.h"

#include <functional>
#include <iterator>
#include <utility>

#include "addressbook/sync/address_data.h"
#include "addressbook/sync/dav_names.h"
#include "addressbook/sync/dav_url.h"
#include "addressbook/sync/multistatus_stream.h"

namespace zentalo::addressbook::sync {
namespace {

// Prefixes of the bodies we send; answers are read by namespace, never by prefix.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// Starts with a blank because it is put straight after a root element's name. Each body's root
// needs it: the d, card and cs prefixes used inside are declared nowhere else.
std::string Namespaces() {
  return std::string(" xmlns:d=\"") + dav::kDav + "\" xmlns:card=\"" + dav::kCardDav + "\" xmlns:cs=\"" +
         dav::kCalendarServer + "\"";
}

std::string Empty(std::string_view prefix, std::string_view name) {
  return "<" + std::string(prefix) + ":" + std::string(name) + "/>";
}

// Servers may indent their XML, so hrefs, etags and tokens can arrive with line breaks around
// them. Text of nothing but blanks gives an empty string; without the early return, substr would
// throw on npos.
std::string Trimmed(std::string_view text) {
  const char* space = " \t\r\n";
  const std::size_t first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(space) - first + 1));
}

// The whole 2xx range, so the 207 of a multistatus answer counts as success too.
bool IsOk(int status) { return status >= 200 && status < 300; }

// The element's DAV:resourcetype holds (ns, name).
bool HasResourceType(const DavEntry& entry, std::string_view ns, std::string_view name) {
  // Found looks only at properties the server returned with a 2xx status, so a resourcetype
  // reported as 404 counts as absent.
  const XmlElement* type = entry.Found(dav::kDav, dav::kResourceType);
  return type != nullptr && type->Child(ns, name) != nullptr;
}

// The entry's href is usually a bare path while bookUrl is a URL, so both are brought to the same
// form before they are compared.
bool IsBook(const DavEntry& entry, std::string_view bookUrl) {
  return ComparablePath(entry.href) == ComparablePath(bookUrl);
}

}  // namespace

// Looks at each input character once, so the ampersands it writes are not escaped again: "a&b<c"
// becomes "a&amp;b&lt;c". Apostrophes stay as they are, so the result fits element text and
// attributes in double quotes, not in single ones.
std::string XmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Each property needs the prefix of the namespace that defines it: getctag is cs, the address book
// ones are card, the rest are d. With the wrong prefix a server would see a different, unknown
// property.
std::string PropfindBody(const std::vector<DavProperty>& properties) {
  std::string body = kDeclaration;
  body += std::string("<d:") + dav::kPropfind + Namespaces() + "><d:" + dav::kProp + ">";
  for (DavProperty property : properties) {
    switch (property) {
      case DavProperty::kGetCtag: body += Empty("cs", dav::kGetCtag); break;
      case DavProperty::kSyncToken: body += Empty("d", dav::kSyncToken); break;
      case DavProperty::kSupportedAddressData: body += Empty("card", dav::kSupportedAddressData); break;
      case DavProperty::kGetEtag: body += Empty("d", dav::kGetEtag); break;
      case DavProperty::kResourceType: body += Empty("d", dav::kResourceType); break;
      case DavProperty::kDisplayName: body += Empty("d", dav::kDisplayName); break;
      case DavProperty::kCurrentUserPrincipal: body += Empty("d", dav::kCurrentUserPrincipal); break;
      case DavProperty::kAddressBookHomeSet: body += Empty("card", dav::kAddressBookHomeSet); break;
    }
  }
  body += std::string("</d:") + dav::kProp + "></d:" + dav::kPropfind + ">";
  return body;
}

// An empty token yields an empty sync-token element, which asks the server for a first, full sync.
// Level 1 limits the report to the collection's direct members. Only etags are requested; the
// cards themselves are asked for with MultigetBody.
std::string SyncCollectionBody(std::string_view token) {
  std::string body = kDeclaration;
  body += std::string("<d:") + dav::kSyncCollection + Namespaces() + ">";
  body += std::string("<d:") + dav::kSyncToken + ">" + XmlEscape(token) + "</d:" + dav::kSyncToken + ">";
  body += std::string("<d:") + dav::kSyncLevel + ">1</d:" + dav::kSyncLevel + ">";
  body += std::string("<d:") + dav::kProp + ">" + Empty("d", dav::kGetEtag) + "</d:" + dav::kProp + ">";
  body += std::string("</d:") + dav::kSyncCollection + ">";
  return body;
}

// Hrefs are escaped because a path may contain an ampersand. The etag is asked for along with the
// card, so that both describe the same state of it.
std::string MultigetBody(const std::vector<std::string>& hrefs) {
  std::string body = kDeclaration;
  body += std::string("<card:") + dav::kAddressBookMultiget + Namespaces() + ">";
  body += std::string("<d:") + dav::kProp + ">" + Empty("d", dav::kGetEtag) + Empty("card", dav::kAddressData) +
          "</d:" + dav::kProp + ">";
  for (const std::string& href : hrefs) {
    body += std::string("<d:") + dav::kHref + ">" + XmlEscape(href) + "</d:" + dav::kHref + ">";
  }
  body += std::string("</card:") + dav::kAddressBookMultiget + ">";
  return body;
}

// An extended MKCOL: the resource type must name both collection and addressbook, since an address
// book is a collection as well.
std::string MakeAddressBookBody(std::string_view displayName) {
  std::string body = kDeclaration;
  body += std::string("<d:") + dav::kMkcol + Namespaces() + "><d:" + dav::kSet + "><d:" + dav::kProp + ">";
  body += std::string("<d:") + dav::kResourceType + ">" + Empty("d", dav::kCollection) +
          Empty("card", dav::kAddressBook) + "</d:" + dav::kResourceType + ">";
  body += std::string("<d:") + dav::kDisplayName + ">" + XmlEscape(displayName) + "</d:" + dav::kDisplayName + ">";
  body += std::string("</d:") + dav::kProp + "></d:" + dav::kSet + "></d:" + dav::kMkcol + ">";
  return body;
}

// Codes without a case of their own fall into two groups: other 4xx such as 403 are kRefused, and
// everything else, including a redirect or 0, is kServerError.
DavStatus StatusOfHttp(int status) {
  if (IsOk(status)) return DavStatus::kOk;
  switch (status) {
    case 401: return DavStatus::kPasswordRefused;
    case 404: return DavStatus::kNotFound;
    case 409: return DavStatus::kConflict;
    case 412: return DavStatus::kPreconditionFailed;
    case 413: return DavStatus::kTooLarge;
    case 405:
    case 501: return DavStatus::kUnsupported;
    case 507: return DavStatus::kInsufficientStorage;
    default: return status >= 400 && status < 500 ? DavStatus::kRefused : DavStatus::kServerError;
  }
}

// The error element in the body is more exact than the code, so it is asked first: a 403 naming
// supported-report is kUnsupported, not a rejected token.
DavStatus StatusOfSyncReport(int status, const XmlElement* body) {
  if (IsOk(status)) return DavStatus::kOk;
  if (body != nullptr && body->Is(dav::kDav, dav::kError)) {
    if (body->Child(dav::kDav, dav::kValidSyncToken)) return DavStatus::kTokenRejected;
    if (body->Child(dav::kDav, dav::kSupportedReport)) return DavStatus::kUnsupported;
  }
  // Reached when the body names neither condition. Here these codes count against the token, so a
  // bare 409 is kTokenRejected, where StatusOfHttp would make it kConflict.
  if (status == 403 || status == 409 || status == 500) return DavStatus::kTokenRejected;
  return StatusOfHttp(status);
}

// The body matters for 403, which would otherwise be kRefused; a 409 is kConflict either way.
DavStatus StatusOfWrite(int status, const XmlElement* body) {
  if ((status == 403 || status == 409) && body != nullptr && body->Is(dav::kDav, dav::kError) &&
      body->Child(dav::kCardDav, dav::kNoUidConflict)) {
    return DavStatus::kConflict;
  }
  return StatusOfHttp(status);
}

// Returns 0 when no code can be read; callers take that as no status, and IsOk(0) is false.
int StatusOfLine(std::string_view statusLine) {
  // "HTTP/1.1 404 Not Found": the three digits after the first blank.
  const std::string line = Trimmed(statusLine);
  const std::size_t blank = line.find(' ');
  // With the blank at index 8, as after "HTTP/1.1", the digits are at 9 to 11, so the line needs
  // at least 12 characters.
  if (blank == std::string::npos || line.size() < blank + 4) return 0;
  int status = 0;
  for (std::size_t i = blank + 1; i < blank + 4; ++i) {
    if (line[i] < '0' || line[i] > '9') return 0;
    status = status * 10 + (line[i] - '0');
  }
  return status;
}

// A response may spread its properties over several propstats, so all the successful ones are
// searched in document order and the first match wins. The pointer is into the response's XML;
// null means the server did not give the property.
const XmlElement* DavEntry::Found(std::string_view ns, std::string_view name) const {
  for (const XmlElement* prop : found) {
    if (const XmlElement* child = prop->Child(ns, name)) return child;
  }
  return nullptr;
}

// Gives one spelling for the hrefs of an answer, whether the server sends them relative, as a path
// or as a full URL. On the base's own origin only the path is kept; on another origin the full URL
// stays, so that the host is not lost. If either URL can't be parsed, the trimmed text is
// returned.
std::string NormalizeHref(std::string_view baseUrl, std::string_view href) {
  const std::string trimmed = Trimmed(href);
  const std::string full = ResolveUrl(baseUrl, trimmed);
  const auto base = ParseUrl(baseUrl);
  const auto target = ParseUrl(full);
  if (!base || !target) return trimmed;
  if (OriginOf(*base) != OriginOf(*target)) return full;
  return target->path;
}

namespace {

// The status directly under the response is the resource's own and is often absent, as when the
// answer has propstats instead.
DavEntry ReadEntry(const XmlElement& response, std::string_view baseUrl) {
  DavEntry entry;
  if (const XmlElement* href = response.Child(dav::kDav, dav::kHref)) entry.href = NormalizeHref(baseUrl, href->text);
  if (const XmlElement* status = response.Child(dav::kDav, dav::kStatus)) entry.status = StatusOfLine(status->text);
  for (const XmlElement& propstat : response.children) {
    if (!propstat.Is(dav::kDav, dav::kPropstat)) continue;
    const XmlElement* status = propstat.Child(dav::kDav, dav::kStatus);
    const XmlElement* prop = propstat.Child(dav::kDav, dav::kProp);
    // A propstat without a readable 2xx status is left out. Stored are pointers to the response's
    // children, so the response must stay in place while the entry is used.
    if (status != nullptr && prop != nullptr && IsOk(StatusOfLine(status->text))) entry.found.push_back(prop);
  }
  return entry;
}

// XML that can't be read is reported as the server's failure, like an answer with the wrong root.
DavStatus StatusOfRead(XmlOutcome outcome) {
  switch (outcome) {
    case XmlOutcome::kOk: return DavStatus::kOk;
    case XmlOutcome::kTooLarge: return DavStatus::kTooLarge;
    case XmlOutcome::kNotReadable: break;
  }
  return DavStatus::kServerError;
}

// Reads `document` with `parser`, each response to `take` as it ends;
// `rest` gets the root with its other children.
DavStatus ReadEntries(XmlParser& parser, std::string_view document, std::string_view baseUrl,
                      const std::function<void(const DavEntry&)>& take, XmlElement& rest) {
  // The entry is a temporary that points into the response, so `take` has to copy whatever it
  // keeps.
  MultistatusStream stream([&](const XmlElement& response) { take(ReadEntry(response, baseUrl)); });
  std::string error;
  const DavStatus read = StatusOfRead(parser.Read(document, stream, error));
  // `take` may already have run for the responses before the failure, which is why callers gather
  // into a local value.
  if (read != DavStatus::kOk) return read;
  if (!stream.isMultistatus()) return DavStatus::kServerError;
  rest = std::move(stream.root());
  return DavStatus::kOk;
}

// A property the server did not give leaves its field at the default.
AddressBookState StateOf(const DavEntry& book) {
  AddressBookState state;
  if (const XmlElement* ctag = book.Found(dav::kCalendarServer, dav::kGetCtag)) state.ctag = Trimmed(ctag->text);
  if (const XmlElement* token = book.Found(dav::kDav, dav::kSyncToken)) state.syncToken = Trimmed(token->text);
  if (const XmlElement* data = book.Found(dav::kCardDav, dav::kSupportedAddressData)) {
    // Any child with the two attributes: Xandikos names it "content-type"
    // instead of "address-data-type".
    for (const XmlElement& type : data->children) {
      if (type.ns != dav::kCardDav) continue;
      const std::string* contentType = type.Attribute(dav::kContentTypeAttribute);
      const std::string* version = type.Attribute(dav::kVersionAttribute);
      // One matching entry is enough, wherever it stands among the supported types; the flag is
      // never taken back.
      if (contentType != nullptr && *contentType == dav::kVcardMediaType && version != nullptr &&
          *version == dav::kVcard4) {
        state.vcard4 = true;
      }
    }
  }
  return state;
}

// Sorts one response of a sync report into removed or changed.
void TakeChange(const DavEntry& entry, std::string_view bookUrl, ChangesSince& changes) {
  if (IsBook(entry, bookUrl)) {
    // A 507 on the book itself means the server cut the report short and has more changes to give.
    // This must be tested before the status check below, which would drop the entry and lose that
    // fact.
    if (entry.status == 507) changes.more = true;
    return;
  }
  if (entry.status == 404) {
    changes.removed.push_back(entry.href);
    return;
  }
  // A changed member usually has propstats and no status of its own, hence 0 is accepted. Other
  // failures are neither changed nor removed.
  if (entry.status != 0 && !IsOk(entry.status)) return;
  if (HasResourceType(entry, dav::kDav, dav::kCollection)) return;
  const XmlElement* etag = entry.Found(dav::kDav, dav::kGetEtag);
  // A card without an etag is still listed, with an empty one.
  changes.changed.push_back(CardRef{entry.href, etag != nullptr ? Trimmed(etag->text) : std::string()});
}

// Unlike TakeChange this reads a full listing, so a 404 entry is just skipped: a card that is gone
// is simply not in the list.
void TakeListedCard(const DavEntry& entry, std::string_view bookUrl, std::vector<CardRef>& cards) {
  if (IsBook(entry, bookUrl) || HasResourceType(entry, dav::kDav, dav::kCollection)) return;
  if (entry.status != 0 && !IsOk(entry.status)) return;
  const XmlElement* etag = entry.Found(dav::kDav, dav::kGetEtag);
  cards.push_back(CardRef{entry.href, etag != nullptr ? Trimmed(etag->text) : std::string()});
}

// Puts a response into at most one of the result's four lists, testing from the most certain
// outcome to the least.
void TakeFetchedCard(const DavEntry& entry, MultigetResult& result) {
  if (entry.status == 404) {
    result.missing.push_back(entry.href);
    return;
  }
  const XmlElement* data = entry.Found(dav::kCardDav, dav::kAddressData);
  if (data == nullptr) {
    // A propstat of 404 for address-data: the card is gone as well.
    if (entry.status == 0) result.missing.push_back(entry.href);
    // An entry with another status, such as 500, ends up in no list, so a passing failure is not
    // taken for a deleted card.
    return;
  }
  // Made a vCard again a card is never shorter than its text: a text beyond
  // the limit (cut where the limit is) is a card beyond it.
  if (data->text.size() > kMaxCardBytes) {
    // Tested before IsVcard, so that a card cut at the limit is reported as too large and not as
    // something other than a card.
    result.tooLarge.push_back(entry.href);
    return;
  }
  // Kept, it would empty the contact it stands for.
  if (!IsVcard(data->text)) {
    result.notCards.push_back(entry.href);
    return;
  }
  std::string card = CardFromAddressData(data->text);
  // Measured again because the conversion can add bytes: a text exactly at the limit passes the
  // first test and may exceed it here.
  if (card.size() > kMaxCardBytes) {
    result.tooLarge.push_back(entry.href);
    return;
  }
  const XmlElement* etag = entry.Found(dav::kDav, dav::kGetEtag);
  result.cards.push_back(
      CardData{entry.href, etag != nullptr ? Trimmed(etag->text) : std::string(), std::move(card)});
}

// Leaves `from` at its old length with moved-from elements, so it should not be read afterwards.
// The two must be different vectors.
template <class T>
void MoveAppend(std::vector<T>& from, std::vector<T>& to) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

}  // namespace

// For an answer already parsed into a tree. Appends to `entries`, whose pointers lead into `root`,
// so `root` must outlive them. With another root element it returns false and adds nothing.
bool ReadMultistatus(const XmlElement& root, std::string_view baseUrl, std::vector<DavEntry>& entries) {
  if (!root.Is(dav::kDav, dav::kMultistatus)) return false;
  for (const XmlElement& response : root.children) {
    if (response.Is(dav::kDav, dav::kResponse)) entries.push_back(ReadEntry(response, baseUrl));
  }
  return true;
}

DavStatus ReadBookState(XmlParser& parser, std::string_view document, std::string_view bookUrl,
                         AddressBookState& state) {
  // A depth-0 PROPFIND answers for the one resource asked about; the first
  // response stands for it when its href is spelt differently.
  AddressBookState read;
  // The first response is taken whatever its href, and later replaced only by the book's own. For
  // responses other, book, book, the second one's state is kept and the third is ignored.
  bool first = true;
  bool found = false;
  XmlElement root;
  const DavStatus status = ReadEntries(
      parser, document, bookUrl,
      [&](const DavEntry& entry) {
        const bool book = IsBook(entry, bookUrl);
        if (found || (!first && !book)) return;
        read = StateOf(entry);
        first = false;
        found = book;
      },
      root);
  // An answer without any response still counts as success and resets `state` to its defaults.
  if (status == DavStatus::kOk) state = std::move(read);
  return status;
}

// Replaces `changes` as a whole on success, so what an earlier report put there has to be used
// before the next call.
DavStatus ReadChanges(XmlParser& parser, std::string_view document, std::string_view bookUrl, ChangesSince& changes) {
  ChangesSince read;
  XmlElement root;
  const DavStatus status = ReadEntries(
      parser, document, bookUrl, [&](const DavEntry& entry) { TakeChange(entry, bookUrl, read); }, root);
  if (status != DavStatus::kOk) return status;
  // The new token stands beside the responses, not in one, so it is found in the root that
  // ReadEntries hands over at the end.
  if (const XmlElement* token = root.Child(dav::kDav, dav::kSyncToken)) read.token = Trimmed(token->text);
  changes = std::move(read);
  return DavStatus::kOk;
}

DavStatus ReadCardList(XmlParser& parser, std::string_view document, std::string_view bookUrl,
                       std::vector<CardRef>& cards) {
  std::vector<CardRef> read;
  XmlElement root;
  const DavStatus status = ReadEntries(
      parser, document, bookUrl, [&](const DavEntry& entry) { TakeListedCard(entry, bookUrl, read); }, root);
  // A listing that broke off must not pass for a complete one, in which the cards not reached
  // would seem to be gone.
  if (status == DavStatus::kOk) cards = std::move(read);
  return status;
}

// Appends where the other readers replace, so the answers to several multigets can be gathered in
// one result. A failed answer adds nothing to it.
DavStatus ReadMultiget(XmlParser& parser, std::string_view document, std::string_view bookUrl,
                       MultigetResult& result) {
  MultigetResult read;
  XmlElement root;
  const DavStatus status =
      ReadEntries(parser, document, bookUrl, [&](const DavEntry& entry) { TakeFetchedCard(entry, read); }, root);
  if (status != DavStatus::kOk) return status;
  MoveAppend(read.cards, result.cards);
  MoveAppend(read.missing, result.missing);
  MoveAppend(read.tooLarge, result.tooLarge);
  MoveAppend(read.notCards, result.notCards);
  return DavStatus::kOk;
}

// Lists plain collections too, with isAddressBook telling them apart, and the home itself if the
// server includes it. Resources that are not collections are skipped.
bool ReadCollections(const XmlElement& root, std::string_view homeUrl, std::vector<DavCollection>& collections) {
  std::vector<DavEntry> entries;
  if (!ReadMultistatus(root, homeUrl, entries)) return false;
  for (const DavEntry& entry : entries) {
    if (!HasResourceType(entry, dav::kDav, dav::kCollection)) continue;
    DavCollection collection;
    collection.href = entry.href;
    if (const XmlElement* name = entry.Found(dav::kDav, dav::kDisplayName)) collection.displayName = Trimmed(name->text);
    collection.isAddressBook = HasResourceType(entry, dav::kCardDav, dav::kAddressBook);
    collections.push_back(std::move(collection));
  }
  return true;
}

// Finds the first non-empty href inside the named property and returns it resolved against the
// base, not shortened to a path as entry hrefs are. A property that holds something other than an
// href is passed over. Empty means either no such href or an answer that is no multistatus.
std::string ReadHrefProperty(const XmlElement& root, std::string_view baseUrl, std::string_view ns,
                             std::string_view name) {
  std::vector<DavEntry> entries;
  if (!ReadMultistatus(root, baseUrl, entries)) return {};
  for (const DavEntry& entry : entries) {
    const XmlElement* property = entry.Found(ns, name);
    if (property == nullptr) continue;
    const XmlElement* href = property->Child(dav::kDav, dav::kHref);
    if (href == nullptr) continue;
    const std::string text = Trimmed(href->text);
    if (!text.empty()) return ResolveUrl(baseUrl, text);
  }
  return {};
}

}  // namespace zentalo::addressbook::sync
