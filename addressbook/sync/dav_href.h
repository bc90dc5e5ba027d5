#pragma once

#include <string>
#include <string_view>

// The hrefs of cards: where a new card goes, and how two hrefs are
// compared, as a server's paths are (the same card may be named
// "/ab/ann@x.vcf" in one answer and "/ab/ann%40x.vcf" in another).
namespace zentalo::addressbook::sync {

// `href` with its scheme and host dropped (a path), percent-escapes of the
// characters that need none (letters, digits, "-._~" and "@") decoded and
// every other escape's hex digits in upper case. Two hrefs name the same
// card when their canonical forms are equal.
std::string CanonicalHref(std::string_view href);

// The server path new cards go under: `collection`'s path, ending in "/".
std::string CollectionPath(const std::string& collection);
// The href of a new card: the collection's path and the UID, every
// character but letters, digits and "-._~" percent-encoded, then ".vcf".
std::string HrefForUid(const std::string& collectionPath, const std::string& uid);

}  // namespace zentalo::addressbook::sync
