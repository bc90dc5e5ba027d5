#pragma once

#include <string>
#include <string_view>

// Hrefs as a server's paths are compared: the same card may be named
// "/ab/ann@x.vcf" in one answer and "/ab/ann%40x.vcf" in another.
namespace zentalo::addressbook::sync {

// `href` with its scheme and host dropped (a path), percent-escapes of the
// characters that need none (letters, digits, "-._~" and "@") decoded and
// every other escape's hex digits in upper case. Two hrefs name the same
// card when their canonical forms are equal.
std::string CanonicalHref(std::string_view href);

}  // namespace zentalo::addressbook::sync
