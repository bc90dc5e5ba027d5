#include "common/utf8.h"

namespace zentalo {

namespace {

using Byte = unsigned char;

bool IsTail(Byte b) { return (b & 0xC0) == 0x80; }

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

std::size_t Utf8Sequence(std::string_view text, char32_t& codePoint, std::size_t& invalid) {
  const Byte* p = reinterpret_cast<const Byte*>(text.data());
  const std::size_t n = text.size();
  invalid = 1;
  if (n == 0) return 0;
  const Byte c = p[0];
  if (c < 0x80) {
    codePoint = c;
    return 1;
  }
  std::size_t length = 0;
  Byte low = 0x80;
  Byte high = 0xBF;
  if (c >= 0xC2 && c < 0xE0) {
    length = 2;
  } else if (c >= 0xE0 && c < 0xF0) {
    length = 3;
    if (c == 0xE0) low = 0xA0;   // no overlong forms
    if (c == 0xED) high = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c < 0xF5) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;  // a stray tail byte, an overlong two-byte form, or no UTF-8 at all
  }
  char32_t value = c & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if (k >= n) return 0;
    const Byte b = p[k];
    if (k == 1 ? (b < low || b > high) : !IsTail(b)) return 0;
    value = value << 6 | (b & 0x3F);
    invalid = k + 1;
  }
  codePoint = value;
  return length;
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    i += AsciiPrefix(text.substr(i));
    if (i >= text.size()) break;
    char32_t c;
    std::size_t invalid;
    const std::size_t length = Utf8Sequence(text.substr(i), c, invalid);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

void AppendCodePoint(char32_t cp, std::string& out) {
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

std::size_t AppendValidUtf8(std::string_view text, std::string& utf8, bool dropMarks) {
  std::size_t replaced = 0;
  std::size_t i = 0;
  std::size_t copied = 0;  // valid text from here on is appended in one go
  while (i < text.size()) {
    i += AsciiPrefix(text.substr(i));
    if (i >= text.size()) break;
    char32_t c = 0;
    std::size_t invalid = 1;
    const std::size_t length = Utf8Sequence(text.substr(i), c, invalid);
    if (length != 0 && !(dropMarks && c == kByteOrderMark)) {
      i += length;
      continue;
    }
    utf8.append(text.data() + copied, i - copied);
    if (length == 0) {
      AppendCodePoint(kReplacementCharacter, utf8);
      ++replaced;
      i += invalid;
    } else {
      i += length;
    }
    copied = i;
  }
  utf8.append(text.data() + copied, text.size() - copied);
  return replaced;
}

std::size_t AppendUtf16AsUtf8(std::string_view bytes, bool bigEndian, std::string& utf8, bool dropMarks) {
  const Byte* p = reinterpret_cast<const Byte*>(bytes.data());
  const std::size_t units = bytes.size() / 2;
  auto unit = [&](std::size_t i) -> char32_t {
    const char32_t a = p[2 * i];
    const char32_t b = p[2 * i + 1];
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  std::size_t replaced = 0;
  utf8.reserve(utf8.size() + units + units / 2);
  for (std::size_t i = 0; i < units; ++i) {
    const char32_t u = unit(i);
    if (u < 0x80) {
      utf8.push_back(static_cast<char>(u));
      continue;
    }
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
      const char32_t low = unit(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendCodePoint(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00), utf8);
        ++i;
        continue;
      }
    }
    if (IsSurrogate(u)) {
      AppendCodePoint(kReplacementCharacter, utf8);
      ++replaced;
    } else if (!(dropMarks && u == kByteOrderMark)) {
      AppendCodePoint(u, utf8);
    }
  }
  if (bytes.size() % 2 != 0) {
    AppendCodePoint(kReplacementCharacter, utf8);
    ++replaced;
  }
  return replaced;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = 0;
    std::size_t invalid = 1;
    const std::size_t length = Utf8Sequence(utf8.substr(i), c, invalid);
    if (length == 0) {
      c = kReplacementCharacter;
      i += invalid;
    } else {
      i += length;
    }
    if (c >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t cut = limit;
  while (cut > 0 && IsTail(static_cast<Byte>(text[cut]))) --cut;
  return text.substr(0, cut);
}

}  // namespace zentalo
