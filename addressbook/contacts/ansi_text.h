#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zentalo::addressbook {

// The filter's old folding reads the system's ANSI code page byte by
// byte through these; text itself is converted by zentalo::CodePage
// (common/code_page.h).

// One byte of the ANSI code page on its own, as the system reads it, for
// the filter's folding (see TextFold). UTF-16 units; 0 where there is none.
struct CodePageByte {
  // None for a lead byte or a byte the code page leaves undefined.
  char16_t character = 0;
  char16_t lower = 0;  // the character in lower case
  // The lower case without its accents ("e" for "É"), the system's
  // decomposition with its combining marks dropped; the lower case itself
  // when there is none.
  char16_t plain = 0;
  // The first byte of a double-byte character.
  bool lead = false;
};
using CodePageBytes = std::array<CodePageByte, 256>;

// What the filter's folding asks of the system's code page.
class AnsiConverter {
 public:
  virtual ~AnsiConverter() = default;

  // Every byte of the code page, read once at start for the filter. Unless
  // a converter knows the system's code page better, Windows-1252's.
  virtual void DescribeCodePage(CodePageBytes& bytes) const;
};

// Windows-1252, the ANSI code page of western Windows, without asking the
// system: what the native builds, the tests and the fuzzing use.
class Windows1252Converter : public AnsiConverter {};

}  // namespace zentalo::addressbook
