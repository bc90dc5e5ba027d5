#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text that crosses the Win32 edge in a buffer the system owns: a
// notification's or a message's fixed buffer that a handler fills, or a
// string a message brings. Converted through text_edge, so that handlers
// in product code convert nothing themselves.
namespace zentalo::platform {

// How many UTF-16 units `text` takes, without an end mark.
std::size_t WideLength(std::string_view text);

// Writes `text` and its end mark into `buffer` of `capacity` units. What
// does not fit is cut on a character boundary (never half a surrogate
// pair); nothing is written when `capacity` is 0. Returns the units
// written before the end mark.
std::size_t CopyToWideBuffer(std::string_view text, wchar_t* buffer, std::size_t capacity);
std::size_t CopyToWideBuffer(std::wstring_view wide, wchar_t* buffer, std::size_t capacity);

// The text of a string ending in NUL that a message brings; empty for
// none.
std::string TextOfWide(const wchar_t* text);

}  // namespace zentalo::platform
