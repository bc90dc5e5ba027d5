/*
 * Reads and writes the syntax of vCard text and leaves the meaning of the properties to its
 * callers. On the way in, VCardLineReader joins physical lines into one logical line,
 * SplitVCardLine cuts that into views, ReadVCardParameters reads the parameter part, and the value
 * is decoded and then unescaped. The views, the charset among them, point into the line, which may
 * be the reader's own buffer, so they must be used or copied before the next call of Next. On the
 * way out, text is escaped first and the finished line is folded last.
 */
#include "addressbook/contacts/vcard_lines.h"

#include <cstddef>

namespace zentalo::addressbook {

namespace {

// Changes ASCII letters only and asks no locale, so bytes of UTF-8 sequences compare exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool ContainsIgnoringCase(std::string_view text, std::string_view what) {
  if (what.size() > text.size()) return false;
  for (std::size_t i = 0; i + what.size() <= text.size(); ++i) {
    if (VCardNameIs(text.substr(i, what.size()), what)) return true;
  }
  return false;
}

// Whether a (first physical) line's parameters ask for quoted-printable.
bool IsQuotedPrintableLine(std::string_view line) {
  // Only the part before the first colon is searched, so a value that mentions the encoding does
  // not turn soft line breaks on.
  const std::size_t colon = line.find(':');
  return colon != std::string_view::npos && ContainsIgnoringCase(line.substr(0, colon), "QUOTED-PRINTABLE");
}

// Calls take(piece) for every piece of `text` between unquoted `separator`s.
template <typename Take>
void ForEachUnquoted(std::string_view text, char separator, Take&& take) {
  // Quotes stay in the pieces, and the last piece is handed over even when empty. With ';' as
  // separator, a;"b;c";d gives a, "b;c" and d.
  bool quoted = false;
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') {
      quoted = !quoted;
    } else if (text[i] == separator && !quoted) {
      take(text.substr(from, i - from));
      from = i + 1;
    }
  }
  take(text.substr(from));
}

std::string_view Unquoted(std::string_view text) {
  // The size test keeps a lone quote, which is both front and back, from being taken for a pair.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

// Flags add up over calls, so TYPE=WORK;TYPE=FAX gives the same as TYPE=WORK,FAX. An unknown type
// changes nothing.
void AddType(std::string_view type, VCardParameters& result) {
  struct Known {
    std::string_view name;
    std::uint32_t flag;
  };
  static constexpr Known kTypes[] = {
      {"home", VCardParameters::kHome},   {"work", VCardParameters::kWork},  {"cell", VCardParameters::kCell},
      {"fax", VCardParameters::kFax},     {"voice", VCardParameters::kVoice}, {"pref", VCardParameters::kPref},
      {"pager", VCardParameters::kPager},
  };
  for (const Known& known : kTypes) {
    if (VCardNameIs(type, known.name)) result.types |= known.flag;
  }
}

// "B" is the short form that version 3.0 uses for BASE64. Any other encoding leaves both flags as
// they are.
void AddEncoding(std::string_view encoding, VCardParameters& result) {
  if (VCardNameIs(encoding, "QUOTED-PRINTABLE")) result.quotedPrintable = true;
  if (VCardNameIs(encoding, "BASE64") || VCardNameIs(encoding, "B")) result.base64 = true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Appends the unescaped `text` to `out`.
void AppendUnescaped(std::string_view text, bool version21, std::string& out) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A backslash at the very end escapes nothing and is kept.
    if (c != '\\' || i + 1 == text.size()) {
      out.push_back(c);
      continue;
    }
    const char next = text[i + 1];
    if (next == ';' || next == ',') {
      out.push_back(next);
      ++i;
    } else if (version21) {
      // Only the backslash is written here; the character after it is read in the next round. So
      // "C:\new" stays whole in version 2.1, where 3.0 reads a line break in it.
      out.push_back(c);
    } else if (next == 'n' || next == 'N') {
      out += "\r\n";
      ++i;
    } else if (next == '\\') {
      out.push_back('\\');
      ++i;
    } else {
      out.push_back(c);
    }
  }
}

}  // namespace

bool VCardNameIs(std::string_view name, std::string_view expected) {
  if (name.size() != expected.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (Lower(name[i]) != Lower(expected[i])) return false;
  }
  return true;
}

// Only blanks may follow on the first line, so "BEGIN:VCARD  " is accepted and "BEGIN:VCARDS" is
// not.
bool LooksLikeVCard(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  const std::size_t start = bytes.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return false;
  bytes.remove_prefix(start);
  constexpr std::string_view kBegin = "BEGIN:VCARD";
  if (bytes.size() < kBegin.size() || !VCardNameIs(bytes.substr(0, kBegin.size()), kBegin)) return false;
  const std::string_view rest = bytes.substr(kBegin.size());
  const std::size_t end = rest.find_first_of("\r\n");
  return rest.substr(0, end).find_first_not_of(" \t") == std::string_view::npos;
}

std::string_view VCardLineReader::LineAt(std::size_t pos, std::size_t& next) const {
  const std::size_t end = text_.find_first_of("\r\n", pos);
  if (end == std::string_view::npos) {
    // A last line without a line end puts `next` at the end of the text, where Next stops.
    next = text_.size();
    return text_.substr(pos);
  }
  next = end + 1;
  if (text_[end] == '\r' && next < text_.size() && text_[next] == '\n') ++next;
  return text_.substr(pos, end - pos);
}

bool VCardLineReader::Next(std::string_view& line) {
  if (pos_ >= text_.size()) return false;
  std::size_t next = 0;
  line = LineAt(pos_, next);
  pos_ = next;
  const bool quotedPrintable = IsQuotedPrintableLine(line);
  bool joining = false;
  for (;;) {
    // Asked again in each round, as the line just joined on may itself end with "=".
    const bool softBreak = quotedPrintable && !line.empty() && line.back() == '=';
    // Tested before the fold below, because after a soft break a leading blank belongs to the
    // value: "a=" and " b" give "a b", where a fold would drop the blank.
    if (softBreak && pos_ < text_.size()) {
      // The text is copied only at the first join; a line that is not continued stays a view into
      // text_.
      if (!joining) joined_.assign(line.data(), line.size());
      joining = true;
      joined_.pop_back();
      joined_.append(LineAt(pos_, next));
      pos_ = next;
      // Set anew after every join, since appending can move the buffer of joined_ and leave the
      // old view dangling.
      line = joined_;
      continue;
    }
    if (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) {
      if (!joining) joined_.assign(line.data(), line.size());
      joining = true;
      joined_.append(LineAt(pos_ + 1, next));
      pos_ = next;
      line = joined_;
      continue;
    }
    // A soft break with nothing after it still goes.
    if (softBreak) line.remove_suffix(1);
    return true;
  }
}

// When this returns false, `parts` may hold some new and some old views, so it must not be read.
bool SplitVCardLine(std::string_view line, VCardLine& parts) {
  bool quoted = false;
  std::size_t colon = std::string_view::npos;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      quoted = !quoted;
    } else if (line[i] == ':' && !quoted) {
      colon = i;
      break;
    }
  }
  if (colon == std::string_view::npos) return false;
  const std::string_view head = line.substr(0, colon);
  parts.value = line.substr(colon + 1);
  const std::size_t semicolon = head.find(';');
  std::string_view name = head.substr(0, semicolon);
  parts.parameters = semicolon == std::string_view::npos ? std::string_view() : head.substr(semicolon + 1);
  // The dot is looked for in the name alone, after the parameters are cut off. "item1.TEL" gives
  // the group "item1" and the name "TEL"; without a dot the group is empty.
  const std::size_t dot = name.find('.');
  parts.group = dot == std::string_view::npos ? std::string_view() : name.substr(0, dot);
  if (dot != std::string_view::npos) name.remove_prefix(dot + 1);
  // Blanks around the name, as some writers leave them.
  const std::size_t first = name.find_first_not_of(" \t");
  if (first == std::string_view::npos) return false;
  parts.name = name.substr(first, name.find_last_not_of(" \t") + 1 - first);
  return true;
}

VCardParameters ReadVCardParameters(std::string_view parameters) {
  VCardParameters result;
  if (parameters.empty()) return result;
  ForEachUnquoted(parameters, ';', [&result](std::string_view parameter) {
    const std::size_t equals = parameter.find('=');
    if (equals == std::string_view::npos) {
      // 2.1: a bare value names a type or an encoding.
      AddType(parameter, result);
      AddEncoding(parameter, result);
      return;
    }
    const std::string_view key = parameter.substr(0, equals);
    // The quotes around a whole list go first, so that the commas in TYPE="work,cell" separate the
    // types below.
    const std::string_view value = Unquoted(parameter.substr(equals + 1));
    if (VCardNameIs(key, "TYPE")) {
      ForEachUnquoted(value, ',', [&result](std::string_view type) { AddType(Unquoted(type), result); });
    } else if (VCardNameIs(key, "ENCODING")) {
      AddEncoding(value, result);
    } else if (VCardNameIs(key, "CHARSET")) {
      result.charset = value;
    } else if (VCardNameIs(key, "VALUE")) {
      // The last VALUE decides: one other than TEXT sets the flag back to false.
      result.textValue = VCardNameIs(value, "TEXT");
    } else if (VCardNameIs(key, "PREF")) {
      // The number is not kept: PREF=1 and PREF=50 both just set the flag.
      result.types |= VCardParameters::kPref;
    }
  });
  return result;
}

// Gives raw bytes, still in the value's charset: "=C3=A9" becomes the two bytes C3 A9. `text` must
// not point into `out`, which is cleared first. An "=" without two hex digits after it is copied
// as it stands.
void DecodeQuotedPrintable(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '=' && i + 2 < text.size()) {
      const int high = HexDigit(text[i + 1]);
      const int low = HexDigit(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
}

void SplitVCardComponents(std::string_view value, bool version21, std::vector<std::string>& components) {
  components.clear();
  std::size_t from = 0;
  // Runs one step past the last character so that the last component is added too: "a;b\;c;" gives
  // "a", "b;c" and an empty one, and an empty value gives one empty component.
  for (std::size_t i = 0; i <= value.size(); ++i) {
    // A backslash at the very end is not skipped over, as that would carry `i` past the end and
    // lose the last component.
    if (i + 1 < value.size() && value[i] == '\\') {
      ++i;  // the escaped character, whatever it is, cuts nothing
      continue;
    }
    if (i == value.size() || value[i] == ';') {
      components.emplace_back();
      // Unescaped only after the cut; the other way round, an escaped ";" would look like a
      // separator.
      AppendUnescaped(value.substr(from, i - from), version21, components.back());
      from = i + 1;
    }
  }
}

std::string UnescapeVCardText(std::string_view value, bool version21) {
  std::string out;
  out.reserve(value.size());
  AppendUnescaped(value, version21, out);
  return out;
}

void AppendEscapedVCardText(std::string_view utf8, bool separators, std::string& out) {
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case ',':
        out += separators ? "\\," : ",";
        break;
      case ';':
        out += separators ? "\\;" : ";";
        break;
      case '\r':
        // CR LF is taken as one break, so it gives one "\n" and not two.
        if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
        out += "\\n";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += c;
    }
  }
}

// A line of 160 bytes is written as 75, 74 and 11 bytes of content. One that just fits is not
// folded, and an empty one gives CR LF alone.
void AppendFoldedVCardLine(std::string_view line, std::string& out) {
  std::size_t from = 0;
  std::size_t room = kVCardFoldAt;
  while (line.size() - from > room) {
    // The loop moves the cut back while it would fall on a UTF-8 trail byte (10xxxxxx). It stops
    // one byte after `from`, so that each round gets further even in text that is not UTF-8.
    std::size_t cut = from + room;
    while (cut > from + 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out.append(line, from, cut - from);
    out += "\r\n ";
    from = cut;
    // The blank that begins a continuation takes one byte of its room.
    room = kVCardFoldAt - 1;
  }
  out.append(line, from, std::string_view::npos);
  out += "\r\n";
}

}  // namespace zentalo::addressbook
