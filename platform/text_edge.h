#pragma once

#include <string>
#include <string_view>

// The programs keep their text in UTF-8, in std::string; the Win32 edge
// speaks UTF-16, through the wide (...W) calls. Wrappers in platform/
// convert with these, so that no other code converts text itself. Stored
// files and peers that read the system's ANSI code page go through
// system_code_page.h instead.
namespace zentalo::platform {

// An ill-formed UTF-8 byte becomes U+FFFD; an embedded NUL is kept.
std::wstring Widen(std::string_view text);

// A lone surrogate becomes U+FFFD; an embedded NUL is kept.
std::string Narrow(std::wstring_view text);

}  // namespace zentalo::platform
