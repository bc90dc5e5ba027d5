#pragma once

#include <string>
#include <string_view>

// The programs keep their text in 8-bit strings; the Win32 edge speaks
// UTF-16, through the wide (...W) calls. Which 8-bit encoding the text
// inside is in is decided here alone: the system's ANSI code page, the one
// the stored files and the peers of the programs use today. Wrappers in
// platform/ convert with these, so that no other code converts text itself.
namespace zentalo::platform {

// A character the 8-bit text cannot stand for in UTF-16 does not occur:
// every byte sequence converts. An embedded NUL is kept.
std::wstring Widen(std::string_view text);

// What the code page has no byte for becomes a look-alike or its default
// character ("?"), exactly as the ANSI (...A) calls give it.
std::string Narrow(std::wstring_view text);

// UTF-8 to UTF-16 whatever the code page inside, for code already written
// for UTF-8 text; an ill-formed byte becomes U+FFFD. Widen does the same
// once the text inside is UTF-8.
std::wstring Utf8ToWide(std::string_view text);

}  // namespace zentalo::platform
