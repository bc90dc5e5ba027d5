#include "addressbook/contacts/ansi_text.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace zentalo::addressbook {

namespace {

using Byte = unsigned char;

bool IsTail(Byte b) { return (b & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence that starts the `left` bytes at
// `p`, or 0 when they start with no valid sequence.
std::size_t SequenceLength(const Byte* p, std::size_t left) {
  const Byte c = p[0];
  if (c < 0x80) return 1;
  if (c < 0xC2) return 0;  // a stray tail byte, or an overlong two-byte form
  if (c < 0xE0) return left >= 2 && IsTail(p[1]) ? 2 : 0;
  if (c < 0xF0) {
    if (left < 3) return 0;
    const Byte low = c == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
    const Byte high = c == 0xED ? 0x9F : 0xBF;  // no surrogates
    return p[1] >= low && p[1] <= high && IsTail(p[2]) ? 3 : 0;
  }
  if (c < 0xF5) {
    if (left < 4) return 0;
    const Byte low = c == 0xF0 ? 0x90 : 0x80;
    const Byte high = c == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    return p[1] >= low && p[1] <= high && IsTail(p[2]) && IsTail(p[3]) ? 4 : 0;
  }
  return 0;
}

// How many of the `n` bytes at `p` are ASCII before the first that is not;
// eight at a time, since most of any address book is ASCII.
std::size_t AsciiRun(const Byte* p, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    if (word & 0x8080808080808080ULL) break;
  }
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

// The bytes that give a CSV text its shape. A conversion must keep their
// number, or a character outside ASCII turned into a separator.
std::array<std::size_t, 4> ShapeCount(const char* p, std::size_t n) {
  std::array<std::size_t, 4> count{};
  for (std::size_t i = 0; i < n; ++i) {
    switch (p[i]) {
      case ',': ++count[0]; break;
      case '"': ++count[1]; break;
      case '\n': ++count[2]; break;
      case '\r': ++count[3]; break;
      default: break;
    }
  }
  return count;
}

// ASCII as it is, "?" for every other character: never wrong about the
// shape, whatever the code page.
void AppendAsciiOnly(std::string_view utf8, std::string& out) {
  const Byte* p = reinterpret_cast<const Byte*>(utf8.data());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (p[i] < 0x80) {
      out.push_back(static_cast<char>(p[i]));
    } else if (!IsTail(p[i])) {
      out.push_back('?');
    }
  }
}

// `utf8` is valid and whole; hands it over in pieces of whole characters.
void AppendConverted(std::string_view utf8, const AnsiConverter& converter, std::string& out) {
  const Byte* p = reinterpret_cast<const Byte*>(utf8.data());
  std::size_t start = 0;
  while (start < utf8.size()) {
    std::size_t end = start + AnsiConverter::kMaxPiece;
    if (end >= utf8.size()) {
      end = utf8.size();
    } else {
      while (end > start && IsTail(p[end])) --end;
      if (end == start) end = start + AnsiConverter::kMaxPiece;  // not UTF-8 after all
    }
    const std::string_view piece = utf8.substr(start, end - start);
    const std::size_t before = out.size();
    converter.AppendAnsi(piece, out);
    if (ShapeCount(out.data() + before, out.size() - before) != ShapeCount(piece.data(), piece.size())) {
      out.resize(before);
      AppendAsciiOnly(piece, out);
    }
    start = end;
  }
}

// Valid stretches converted, every byte that starts no valid sequence a "?".
void AppendUtf8AsAnsi(std::string_view utf8, const AnsiConverter& converter, std::string& out) {
  const Byte* p = reinterpret_cast<const Byte*>(utf8.data());
  const std::size_t n = utf8.size();
  std::size_t validStart = 0;
  std::size_t i = 0;
  while (i < n) {
    i += AsciiRun(p + i, n - i);
    if (i >= n) break;
    const std::size_t length = SequenceLength(p + i, n - i);
    if (length != 0) {
      i += length;
      continue;
    }
    AppendConverted(utf8.substr(validStart, i - validStart), converter, out);
    out.push_back('?');
    ++i;
    validStart = i;
  }
  AppendConverted(utf8.substr(validStart), converter, out);
}

void AppendCodePointAsUtf8(std::uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// UTF-16 to UTF-8; a lone surrogate or a last odd byte becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  const Byte* p = reinterpret_cast<const Byte*>(bytes.data());
  const std::size_t units = bytes.size() / 2;
  auto unit = [&](std::size_t i) -> std::uint32_t {
    const std::uint32_t a = p[2 * i];
    const std::uint32_t b = p[2 * i + 1];
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  constexpr std::uint32_t kReplacement = 0xFFFD;
  std::string out;
  out.reserve(units + units / 2);
  for (std::size_t i = 0; i < units; ++i) {
    const std::uint32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
      const std::uint32_t low = unit(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendCodePointAsUtf8(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00), out);
        ++i;
        continue;
      }
    }
    AppendCodePointAsUtf8(u >= 0xD800 && u <= 0xDFFF ? kReplacement : u, out);
  }
  if (bytes.size() % 2 != 0) AppendCodePointAsUtf8(kReplacement, out);
  return out;
}

bool StartsWith(std::string_view bytes, const char* mark, std::size_t length) {
  return bytes.size() >= length && std::memcmp(bytes.data(), mark, length) == 0;
}

// Windows-1252 bytes 0x80 to 0x9F; 0 where the code page has no character.
constexpr std::array<std::uint16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char Windows1252Byte(std::uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (std::size_t i = 0; i < kWindows1252High.size(); ++i) {
    if (kWindows1252High[i] != 0 && kWindows1252High[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

void Windows1252Converter::AppendAnsi(std::string_view utf8, std::string& ansi) const {
  const Byte* p = reinterpret_cast<const Byte*>(utf8.data());
  const std::size_t n = utf8.size();
  std::size_t i = 0;
  while (i < n) {
    const std::size_t run = AsciiRun(p + i, n - i);
    ansi.append(utf8.data() + i, run);
    i += run;
    if (i >= n) break;
    const std::size_t length = SequenceLength(p + i, n - i);
    if (length == 0) {
      ansi.push_back('?');
      ++i;
      continue;
    }
    std::uint32_t cp = p[i] & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) cp = cp << 6 | (p[i + k] & 0x3F);
    ansi.push_back(Windows1252Byte(cp));
    i += length;
  }
}

void AnsiConverter::AppendUtf8(std::string_view ansi, std::string& utf8) const {
  for (char c : ansi) {
    const Byte b = static_cast<Byte>(c);
    const std::uint32_t cp = b >= 0x80 && b < 0xA0 && kWindows1252High[b - 0x80] != 0 ? kWindows1252High[b - 0x80] : b;
    AppendCodePointAsUtf8(cp, utf8);
  }
}

void AnsiConverter::DescribeCodePage(CodePageBytes& bytes) const {
  // Windows-1252's letters with an accent, by their lower case: Latin-1's
  // and s, z with a caron. The others (æ, ð, ø, þ, œ, ß) have none.
  struct Accented {
    char16_t first;
    char16_t last;
    char plain;
  };
  constexpr Accented kAccented[] = {
      {0xE0, 0xE5, 'a'}, {0xE7, 0xE7, 'c'}, {0xE8, 0xEB, 'e'}, {0xEC, 0xEF, 'i'}, {0xF1, 0xF1, 'n'},
      {0xF2, 0xF6, 'o'}, {0xF9, 0xFC, 'u'}, {0xFD, 0xFD, 'y'}, {0xFF, 0xFF, 'y'}, {0x161, 0x161, 's'},
      {0x17E, 0x17E, 'z'},
  };
  for (std::size_t b = 0; b < bytes.size(); ++b) {
    const char16_t c = b >= 0x80 && b < 0xA0 && kWindows1252High[b - 0x80] != 0 ? kWindows1252High[b - 0x80]
                                                                                   : static_cast<char16_t>(b);
    char16_t lower = c;
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) lower = static_cast<char16_t>(c + 0x20);
    if (c == 0x160 || c == 0x152 || c == 0x17D) lower = static_cast<char16_t>(c + 1);  // Š Œ Ž
    if (c == 0x178) lower = 0xFF;                                                      // Ÿ
    char16_t plain = lower;
    for (const Accented& accented : kAccented) {
      if (lower >= accented.first && lower <= accented.last) plain = static_cast<char16_t>(accented.plain);
    }
    bytes[b] = CodePageByte{c, lower, plain, false};
  }
}

void AppendUtf8TextAsAnsi(std::string_view utf8, const AnsiConverter& converter, std::string& ansi) {
  AppendUtf8AsAnsi(utf8, converter, ansi);
}

bool IsValidUtf8(std::string_view bytes) {
  const Byte* p = reinterpret_cast<const Byte*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    i += AsciiRun(p + i, n - i);
    if (i >= n) break;
    const std::size_t length = SequenceLength(p + i, n - i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

TextEncoding DetectTextEncoding(std::string_view bytes) {
  if (StartsWith(bytes, "\xEF\xBB\xBF", 3)) return TextEncoding::kUtf8WithBom;
  if (StartsWith(bytes, "\xFF\xFE", 2)) return TextEncoding::kUtf16LeWithBom;
  if (StartsWith(bytes, "\xFE\xFF", 2)) return TextEncoding::kUtf16BeWithBom;
  const Byte* p = reinterpret_cast<const Byte*>(bytes.data());
  const std::size_t firstHigh = AsciiRun(p, bytes.size());
  if (firstHigh == bytes.size()) return TextEncoding::kAnsi;  // plain ASCII needs nothing
  return IsValidUtf8(bytes.substr(firstHigh)) ? TextEncoding::kUtf8 : TextEncoding::kAnsi;
}

std::string Utf16TextAsUtf8(std::string_view bytes) {
  return Utf16ToUtf8(bytes.substr(2), DetectTextEncoding(bytes) == TextEncoding::kUtf16BeWithBom);
}

std::string_view TextInAnsi(std::string_view bytes, const AnsiConverter& converter,
                            std::string& storage) {
  storage.clear();
  const TextEncoding encoding = DetectTextEncoding(bytes);
  switch (encoding) {
    case TextEncoding::kAnsi:
      return bytes;
    case TextEncoding::kUtf8:
      storage.reserve(bytes.size());
      AppendUtf8AsAnsi(bytes, converter, storage);
      return storage;
    case TextEncoding::kUtf8WithBom:
      storage.reserve(bytes.size() - 3);
      AppendUtf8AsAnsi(bytes.substr(3), converter, storage);
      return storage;
    case TextEncoding::kUtf16LeWithBom:
    case TextEncoding::kUtf16BeWithBom: {
      const std::string utf8 = Utf16TextAsUtf8(bytes);
      storage.reserve(utf8.size());
      AppendUtf8AsAnsi(utf8, converter, storage);
      return storage;
    }
  }
  return bytes;
}

}  // namespace zentalo::addressbook
