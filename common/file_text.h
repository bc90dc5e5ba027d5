#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/code_page.h"

// The text of a file that comes from outside (an import), made the
// programs' UTF-8 once, where it comes in.
namespace zentalo {

enum class TextEncoding {
  kCodePage,        // anything that is not one of the others (plain ASCII too)
  kUtf8,            // valid UTF-8 with at least one byte above 0x7F, no mark
  kUtf8WithBom,     // EF BB BF first, whatever follows
  kUtf16LeWithBom,  // FF FE first
  kUtf16BeWithBom,  // FE FF first
};

TextEncoding DetectTextEncoding(std::string_view bytes);

inline bool IsUtf16(TextEncoding encoding) {
  return encoding == TextEncoding::kUtf16LeWithBom || encoding == TextEncoding::kUtf16BeWithBom;
}

struct FileText {
  std::string utf8;
  // Characters that could not be read, each now U+FFFD: an invalid UTF-8
  // sequence (in a file with the mark), a lone surrogate or a last odd
  // byte of UTF-16, a byte the code page has no character for.
  std::size_t replaced = 0;
};

// The text of `bytes` in UTF-8, read as `encoding` says (see
// DetectTextEncoding): the byte-order mark removed, and every U+FEFF after
// it too (two files put one after the other leave the second's mark in
// the middle, where it would hide the first line of the second); text
// without a mark in `codePage`.
FileText DecodeFileText(std::string_view bytes, TextEncoding encoding, const CodePage& codePage);
inline FileText DecodeFileText(std::string_view bytes, const CodePage& codePage) {
  return DecodeFileText(bytes, DetectTextEncoding(bytes), codePage);
}

}  // namespace zentalo
