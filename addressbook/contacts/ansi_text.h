#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zentalo::addressbook {

// The address book keeps text in the system's ANSI code page, but the files
// other address books export are often UTF-8 (with or without a byte-order
// mark) or UTF-16. The CSV import turns such a file into ANSI text before it
// reads a single field.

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

// Turns UTF-8 into the system's ANSI code page.
class AnsiConverter {
 public:
  virtual ~AnsiConverter() = default;

  // The longest piece handed to AppendAnsi at once.
  static constexpr std::size_t kMaxPiece = 64 * 1024;

  // `utf8` is valid UTF-8 made of whole characters, at most kMaxPiece bytes.
  // Appends the same text in ANSI to `ansi`; a character the code page lacks
  // becomes "?". Never turns a character outside ASCII into an ASCII one
  // (a full-width comma must not become a field separator); the caller
  // checks that and falls back to "?" for every such character if it
  // happens anyway.
  virtual void AppendAnsi(std::string_view utf8, std::string& ansi) const = 0;

  // The other way, for the vCard export: appends the ANSI text `ansi` to
  // `utf8` in UTF-8. Unless a converter knows the system's code page
  // better, the bytes are read as Windows-1252, the five bytes it leaves
  // undefined as the control characters of the same number.
  virtual void AppendUtf8(std::string_view ansi, std::string& utf8) const;

  // Every byte of the code page, read once at start for the filter. Unless
  // a converter knows the system's code page better, Windows-1252's.
  virtual void DescribeCodePage(CodePageBytes& bytes) const;
};

// Windows-1252, the ANSI code page of western Windows, without asking the
// system: what the native builds, the tests and the fuzzing use.
class Windows1252Converter : public AnsiConverter {
 public:
  void AppendAnsi(std::string_view utf8, std::string& ansi) const override;
};

enum class TextEncoding {
  kAnsi,          // anything that is not one of the others: read as it is
  kUtf8,          // valid UTF-8 with at least one byte above 0x7F, no mark
  kUtf8WithBom,   // EF BB BF first, whatever follows
  kUtf16LeWithBom,  // FF FE first
  kUtf16BeWithBom,  // FE FF first
};

TextEncoding DetectTextEncoding(std::string_view bytes);

// True when `bytes` are valid UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// UTF-8 text, invalid sequences included, appended to `ansi` in the ANSI
// code page as TextInAnsi converts a UTF-8 file ("?" for each byte that
// starts no valid sequence).
void AppendUtf8TextAsAnsi(std::string_view utf8, const AnsiConverter& converter, std::string& ansi);

// The text of a UTF-16 file in UTF-8, its byte-order mark removed (which
// DetectTextEncoding found); a lone surrogate or a last odd byte becomes
// U+FFFD.
std::string Utf16TextAsUtf8(std::string_view bytes);

// The text of a file in the ANSI code page: a byte-order mark removed, UTF-8
// and UTF-16 converted through `converter` (invalid sequences become "?"),
// ANSI text as it is. The result views `bytes` when nothing had to change,
// else `storage`.
std::string_view TextInAnsi(std::string_view bytes, const AnsiConverter& converter,
                            std::string& storage);

}  // namespace zentalo::addressbook
