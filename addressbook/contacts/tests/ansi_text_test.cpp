/*
 * Tests how the bytes of a text file are recognised as an encoding and converted to ANSI, up to a
 * CSV import that must keep its columns. Table-driven cases cover detection and conversion with
 * the Windows-1252 converter. Two converters defined here then probe the calling side: one records
 * the pieces it is handed, the other maps a full-width comma to a plain one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addressbook/contacts/ansi_text.h"
#include "addressbook/contacts/csv_import.h"
#include "addressbook/contacts/tests/contact_text.h"

namespace {

using namespace zentalo::addressbook;

using F = Person::Field;

// Returns a copy, because the converted view may point into `storage`, which ends with this
// function.
std::string Ansi(const std::string& bytes) {
  const Windows1252Converter converter;
  std::string storage;
  return std::string(TextInAnsi(bytes, converter, storage));
}

// Builds UTF-16 file bytes by hand, byte order mark first, so the result does not depend on the
// byte order of the machine running the test.
std::string Utf16(const std::u16string& text, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return out;
}

TEST(TextEncoding, Detection) {
  struct Case {
    std::string bytes;
    TextEncoding expected;
  };
  // The cases without a mark show the rule: valid UTF-8 with a character outside ASCII is UTF-8,
  // while pure ASCII, empty text and anything invalid is ANSI. With a mark, the mark decides even
  // if invalid bytes follow.
  const std::vector<Case> cases = {
      {"", TextEncoding::kAnsi},
      {"First Name,Last Name\r\n", TextEncoding::kAnsi},
      {"M\xC3\xBCller", TextEncoding::kUtf8},
      {"\xF0\x9F\x98\x80 and \xE2\x82\xAC", TextEncoding::kUtf8},
      {"M\xFCller", TextEncoding::kAnsi},                 // Windows-1252
      {"\xC3\xBC and \xFC", TextEncoding::kAnsi},         // one invalid byte is enough
      {"\xC0\x80", TextEncoding::kAnsi},                  // overlong
      {"\xE0\x80\x80", TextEncoding::kAnsi},              // overlong
      {"\xED\xA0\x80", TextEncoding::kAnsi},              // a surrogate
      {"\xF4\x90\x80\x80", TextEncoding::kAnsi},          // above U+10FFFF
      {"abc\xC3", TextEncoding::kAnsi},                   // cut short
      {"\xEF\xBB\xBF", TextEncoding::kUtf8WithBom},
      {"\xEF\xBB\xBF" "M\xFCller", TextEncoding::kUtf8WithBom},
      {"\xFF\xFE" "F\0", TextEncoding::kUtf16LeWithBom},
      {"\xFE\xFF\0F", TextEncoding::kUtf16BeWithBom},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DetectTextEncoding(c.bytes), c.expected) << Describe(Contact({{F::Notes, c.bytes}}));
  }
}

TEST(TextEncoding, ToAnsi) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string expected;
  };
  // Each character that cannot be converted gives exactly one "?". In the last case the surrogate
  // pair, the lone 0xD800 and the single byte left at the end give one each, hence "a?b?c?".
  const std::vector<Case> cases = {
      {"ANSI stays", "M\xFCller,\"x\"\r\n", "M\xFCller,\"x\"\r\n"},
      {"UTF-8 without a mark", "M\xC3\xBCller \xE2\x82\xAC\r\n", "M\xFCller \x80\r\n"},
      {"the mark never reaches the first header name", "\xEF\xBB\xBF" "First Name", "First Name"},
      {"a character the code page lacks", "\xC5\x81ucja \xE6\x9D\x8E", "?ucja ?"},
      {"a full-width comma and quote are no separators", "a\xEF\xBC\x8C" "b\xEF\xBC\x82", "a?b?"},
      {"invalid bytes after a mark", "\xEF\xBB\xBF" "M\xFCller \xC3\xBC", "M?ller \xFC"},
      {"UTF-16, little-endian", Utf16(u"M\u00FCller,\u20AC\r\n", false), "M\xFCller,\x80\r\n"},
      {"UTF-16, big-endian", Utf16(u"M\u00FCller,\u20AC\r\n", true), "M\xFCller,\x80\r\n"},
      {"UTF-16 surrogate pair, lone surrogate and odd last byte",
       Utf16(u"a\U0001F600b\xD800" u"c", false) + "x", "a?b?c?"},
  };
  for (const Case& c : cases) EXPECT_EQ(Ansi(c.bytes), c.expected) << c.what;

  // Plain ASCII and ANSI files are read in place, not copied.
  const std::string ascii = "First Name\r\nAnn\r\n";
  const Windows1252Converter converter;
  std::string storage;
  // Compares addresses, not contents: equal pointers prove that the view still refers to the
  // input.
  EXPECT_EQ(TextInAnsi(ascii, converter, storage).data(), ascii.data());
}

// Checks what it is handed and converts like Windows-1252.
class CheckingConverter : public AnsiConverter {
 public:
  // Mutable because AppendAnsi is const, yet has to record what it was given.
  mutable std::vector<std::size_t> pieces;
  mutable bool allValid = true;
  void AppendAnsi(std::string_view utf8, std::string& ansi) const override {
    pieces.push_back(utf8.size());
    // A piece cut inside a character would fail the UTF-8 check, and one failure sticks for the
    // rest of the run.
    allValid = allValid && IsValidUtf8(utf8) && utf8.size() <= kMaxPiece;
    Windows1252Converter().AppendAnsi(utf8, ansi);
  }
};

TEST(TextEncoding, LongTextGoesInPiecesOfWholeCharacters) {
  std::string text;
  std::string expected;
  while (text.size() < 3 * AnsiConverter::kMaxPiece) {
    // Three bytes, so a cut every 64 KiB would fall inside a character.
    text += "\xC3\xBC" "a";
    expected += "\xFC" "a";
  }
  const CheckingConverter converter;
  std::string storage;
  EXPECT_EQ(TextInAnsi(text, converter, storage), expected);
  EXPECT_TRUE(converter.allValid);
  // With pieces of 64 KiB the text is 196608 bytes. Each cut has to move back one byte to 65535 to
  // keep a character whole, so three pieces leave 3 bytes over for a fourth.
  EXPECT_GE(converter.pieces.size(), 4u);
}

// A converter that maps like the system's best fit: a full-width comma to a
// comma. The import must not let it invent a column.
class LookAlikeConverter : public AnsiConverter {
 public:
  // Converts properly first, then patches the output wherever the input has a full-width comma (EF
  // BC 8C).
  void AppendAnsi(std::string_view utf8, std::string& ansi) const override {
    std::string converted;
    Windows1252Converter().AppendAnsi(utf8, converted);
    // `i` walks the UTF-8 bytes and `k` the output bytes. They stay in step because one character,
    // whatever its length, becomes one ANSI byte.
    for (std::size_t i = 0, k = 0; i < utf8.size(); ++k) {
      if (utf8.substr(i, 3) == "\xEF\xBC\x8C") {
        converted[k] = ',';
        i += 3;
      } else {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        // The first byte tells the length of the character: below 0x80 one byte, below 0xE0 two,
        // below 0xF0 three, otherwise four. This holds only for valid UTF-8.
        i += b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      }
    }
    ansi += converted;
  }
};

TEST(TextEncoding, ConversionNeverChangesTheShapeOfTheFile) {
  const LookAlikeConverter converter;
  std::vector<Person> contacts;
  // If the look-alike became a real comma, the first record would read Ann, Lee, Ek and the last
  // name would be "Lee".
  ImportCsv("First Name,Last Name\r\nAnn\xEF\xBC\x8CLee,Ek\r\nBo,M\xC3\xB6rk\r\n", false, converter, contacts);
  // The piece holding the look-alike falls back to "?" for every character
  // outside ASCII; the columns stay where the file has them.
  ASSERT_EQ(contacts.size(), 2u) << Describe(contacts);
  EXPECT_EQ(contacts[0][F::FirstName], "Ann?Lee");
  EXPECT_EQ(contacts[0][F::LastName], "Ek");
  // Windows-1252 does have this letter, so the "?" shows that the fallback covers the whole piece,
  // not just the look-alike.
  EXPECT_EQ(contacts[1][F::LastName], "M?rk");
}

}  // namespace
