#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The system's ANSI code page seen from the programs' UTF-8 text. The
// contact files of earlier releases, the files other programs write
// without saying their encoding, and the peers that read only 8-bit text
// are in it. The Win32 object (platform/system_code_page.h) asks the
// system; Windows1252() stands in for it natively.
namespace zentalo {

class CodePage {
 public:
  virtual ~CodePage() = default;

  // Appends the 8-bit `text` to `utf8`. A byte, or a double-byte pair,
  // the code page has no character for becomes U+FFFD; returns how many
  // did.
  std::size_t AppendUtf8(std::string_view text, std::string& utf8) const;

  // Appends `utf8` in the code page to `text` when every character has a
  // byte (or a double-byte pair) that reads back as that very character;
  // otherwise returns false and leaves `text` as it was. Never a
  // look-alike ("best fit").
  bool AppendExact(std::string_view utf8, std::string& text) const;

  // Appends `utf8` in the code page to `text`, "?" for each character the
  // code page lacks (never a look-alike: a full-width comma must not become
  // a comma), at most `limit` bytes: the cut falls before the first
  // character that does not fit whole, never between a lead and a trail
  // byte.
  void AppendLossy(std::string_view utf8, std::string& text, std::size_t limit = std::string::npos) const;

 protected:
  // The same for text that is not all ASCII; ASCII is the same in every
  // code page the system can have, so the calls above copy it themselves.
  virtual std::size_t DecodeToUtf8(std::string_view text, std::string& utf8) const = 0;
  virtual bool EncodeExact(std::string_view utf8, std::string& text) const = 0;
  virtual void EncodeLossy(std::string_view utf8, std::string& text) const = 0;
};

// Windows code pages by number: the charsets a file names for itself (a
// vCard's CHARSET=), made UTF-8.
class CodePageDecoder {
 public:
  virtual ~CodePageDecoder() = default;

  // Appends `text`, read in the Windows code page `codePage`, to `utf8` and
  // adds to `replaced` the characters that could not be read (U+FFFD).
  // Returns false, appending nothing, for a code page it does not know.
  virtual bool AppendUtf8(unsigned codePage, std::string_view text, std::string& utf8,
                          std::size_t& replaced) const = 0;
};

// Code page numbers the portable decoder knows, and the system's.
inline constexpr unsigned kCodePageWindows1252 = 1252;
inline constexpr unsigned kCodePageLatin1 = 28591;  // ISO-8859-1
inline constexpr unsigned kCodePageAscii = 20127;
inline constexpr unsigned kCodePageUtf8 = 65001;

// Windows-1252, the ANSI code page of western Windows, without asking the
// system: what the native builds, the tests and the fuzzing use. Its five
// undefined bytes read as the control characters of the same number, as
// the system reads them. As a decoder it knows 1252, ISO-8859-1, ASCII and
// UTF-8.
class Windows1252CodePage final : public CodePage, public CodePageDecoder {
 public:
  bool AppendUtf8(unsigned codePage, std::string_view text, std::string& utf8,
                  std::size_t& replaced) const override;
  using CodePage::AppendUtf8;

 protected:
  std::size_t DecodeToUtf8(std::string_view text, std::string& utf8) const override;
  bool EncodeExact(std::string_view utf8, std::string& text) const override;
  void EncodeLossy(std::string_view utf8, std::string& text) const override;
};

// One shared instance.
const Windows1252CodePage& Windows1252();

}  // namespace zentalo
