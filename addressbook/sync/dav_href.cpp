/*
 * Puts card hrefs into one comparable form and builds the href of a new card. HrefForUid appends
 * directly to the collection path, so that path should come from CollectionPath, which ends it in
 * "/". HrefForUid escapes "@" while CanonicalHref decodes it, so built hrefs must also go through
 * CanonicalHref before being compared.
 */
#include "addressbook/sync/dav_href.h"

#include "common/hex_digit.h"

namespace zentalo::addressbook::sync {

namespace {

bool NeedsNoEscape(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '@';
}

}  // namespace

std::string CanonicalHref(std::string_view href) {
  const std::size_t scheme = href.find("://");
  // A "/" ahead of "://" means the text is already a path that happens to contain "://", so
  // nothing is cut.
  if (scheme != std::string_view::npos && href.find('/') > scheme) {
    const std::size_t path = href.find('/', scheme + 3);
    href = path == std::string_view::npos ? std::string_view("/") : href.substr(path);
  }
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(href.size());
  for (std::size_t i = 0; i < href.size(); ++i) {
    const char c = href[i];
    const int high = c == '%' && i + 2 < href.size() ? zentalo::HexDigitValue(href[i + 1]) : -1;
    const int low = high >= 0 ? zentalo::HexDigitValue(href[i + 2]) : -1;
    // A "%" without two hex digits after it is copied as it stands.
    if (low < 0) {
      out.push_back(c);
      continue;
    }
    const auto decoded = static_cast<unsigned char>(high * 16 + low);
    // "%40" is 4 * 16 + 0 = 64, "@", and is decoded. "%2f" becomes "%2F" but stays escaped, since
    // a bare "/" would split the path differently.
    if (NeedsNoEscape(decoded)) {
      out.push_back(static_cast<char>(decoded));
    } else {
      out.push_back('%');
      out.push_back(kHex[high]);
      out.push_back(kHex[low]);
    }
    i += 2;
  }
  return out;
}

std::string CollectionPath(const std::string& collection) {
  std::string path = collection;
  const std::size_t scheme = path.find("://");
  if (scheme != std::string::npos) {
    const std::size_t slash = path.find('/', scheme + 3);
    path = slash == std::string::npos ? "/" : path.substr(slash);
  }
  // The query must go before the closing slash is added: "/ab?x" gives "/ab/", not "/ab?x/".
  const std::size_t query = path.find_first_of("?#");
  if (query != std::string::npos) path.erase(query);
  if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
  if (path.back() != '/') path.push_back('/');
  return path;
}

std::string HrefForUid(const std::string& collectionPath, const std::string& uid) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string href = collectionPath;
  for (const char c : uid) {
    // Unsigned, so that UTF-8 bytes above 0x7F give a digit index of 0 to 15: byte 0xC3 becomes
    // "%C3". A "/" in the UID becomes "%2F" and adds no path segment.
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
        b == '_' || b == '~') {
      href.push_back(c);
    } else {
      href.push_back('%');
      href.push_back(kHex[b >> 4]);
      href.push_back(kHex[b & 0x0F]);
    }
  }
  return href + ".vcf";
}

}  // namespace zentalo::addressbook::sync
