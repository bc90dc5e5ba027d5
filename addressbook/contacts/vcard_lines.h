#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentalo::addressbook {

// The syntax of vCard files (versions 2.1, 3.0 and 4.0), without what the
// properties mean.
//
// Lines end with CR LF, LF or CR. A line that begins with a blank or a tab
// continues the one before it (the line end and that one character go). In
// a quoted-printable property, a line ending with "=" is a soft line break:
// the "=" and the line end go, and the next line continues the value
// whatever it begins with (at the end of the file the "=" goes all the
// same).

// Whether a file's text is a vCard: after an optional UTF-8 byte-order
// mark and any blank lines, its first line is BEGIN:VCARD in any case.
bool LooksLikeVCard(std::string_view bytes);

// Logical (unfolded) lines, one at a time.
class VCardLineReader {
 public:
  explicit VCardLineReader(std::string_view text) : text_(text) {}

  // The next logical line, empty lines included; false at the end. The
  // view stays valid until the next call.
  bool Next(std::string_view& line);

  // Where the next line begins in the text: the line Next gave spans from
  // the offset before that call to this one, its folds and line end
  // included.
  std::size_t offset() const { return pos_; }

 private:
  // The physical line at pos_ without its line end, and where the next
  // one begins.
  std::string_view LineAt(std::size_t pos, std::size_t& next) const;

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string joined_;
};

// What a property's parameters say, as far as the import cares.
struct VCardParameters {
  enum Type : std::uint32_t {
    kHome = 1 << 0,
    kWork = 1 << 1,
    kCell = 1 << 2,
    kFax = 1 << 3,
    kVoice = 1 << 4,
    kPref = 1 << 5,
    kPager = 1 << 6,
  };
  std::uint32_t types = 0;
  bool quotedPrintable = false;
  bool base64 = false;
  // VALUE=text: the value is text even when it looks like a link.
  bool textValue = false;
  // CHARSET= as written; empty when none.
  std::string_view charset;
};

// One content line taken apart: "item1.TEL;TYPE=CELL:+1 555".
struct VCardLine {
  std::string_view group;  // "item1", or empty
  std::string_view name;   // "TEL", as written
  std::string_view parameters;  // "TYPE=CELL", as written
  std::string_view value;  // still encoded and escaped
};

// False for a line with no ":" outside double quotes, or no name.
bool SplitVCardLine(std::string_view line, VCardLine& parts);

// TYPE=a,b and TYPE=a;TYPE=b, bare types (2.1), "quoted" lists (4.0),
// PREF=n (4.0), ENCODING=, CHARSET= and VALUE=text; names in any case.
VCardParameters ReadVCardParameters(std::string_view parameters);

// ASCII case-insensitive equality.
bool VCardNameIs(std::string_view name, std::string_view expected);

// Quoted-printable to bytes: "=XX" is a byte, any other "=" stays.
void DecodeQuotedPrintable(std::string_view text, std::string& out);

// A value cut at every ";" that no backslash escapes, each component then
// unescaped: "\n" and "\N" become CR LF, "\," "\;" and "\\" the character.
// Version 2.1 escapes only ";" and ",", so its other backslashes stay.
void SplitVCardComponents(std::string_view value, bool version21, std::vector<std::string>& components);

// The same without the cut: one text.
std::string UnescapeVCardText(std::string_view value, bool version21);

// Writing (3.0 and 4.0): a backslash and a line break (CR LF, LF or CR
// alone, each "\n") are escaped, and "," and ";" too when `separators`.
// Numbers and web addresses are written without escaping "," and ";",
// which other address books read as they stand.
void AppendEscapedVCardText(std::string_view utf8, bool separators, std::string& out);

// Content lines are folded so that no line is longer than this many bytes.
inline constexpr std::size_t kVCardFoldAt = 75;

// Appends `line` and CR LF, folded before kVCardFoldAt bytes (the blank
// that begins a continuation counts), never inside a UTF-8 sequence.
void AppendFoldedVCardLine(std::string_view line, std::string& out);

}  // namespace zentalo::addressbook
