#include "common/file_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentalo {
namespace {

std::string Utf16(const std::u16string& text, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return out;
}

TEST(FileText, Detection) {
  struct Case {
    std::string bytes;
    TextEncoding expected;
  };
  const std::vector<Case> cases = {
      {"", TextEncoding::kCodePage},
      {"First Name,Last Name\r\n", TextEncoding::kCodePage},
      {"M\xC3\xBCller", TextEncoding::kUtf8},
      {"\xF0\x9F\x98\x80 and \xE2\x82\xAC", TextEncoding::kUtf8},
      {"M\xFCller", TextEncoding::kCodePage},          // Windows-1252
      {"\xC3\xBC and \xFC", TextEncoding::kCodePage},  // one invalid byte is enough
      {"\xC0\x80", TextEncoding::kCodePage},           // overlong
      {"\xED\xA0\x80", TextEncoding::kCodePage},       // a surrogate
      {"abc\xC3", TextEncoding::kCodePage},            // cut short
      {"\xEF\xBB\xBF", TextEncoding::kUtf8WithBom},
      {"\xEF\xBB\xBF" "M\xFCller", TextEncoding::kUtf8WithBom},
      {std::string("\xFF\xFE" "F\0", 4), TextEncoding::kUtf16LeWithBom},
      {std::string("\xFE\xFF\0F", 4), TextEncoding::kUtf16BeWithBom},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectTextEncoding(c.bytes), c.expected) << c.bytes;
}

TEST(FileText, DecodedOnceToUtf8) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string utf8;
    std::size_t replaced;
  };
  const std::string names = "\xC5\x81ukasz Nowak,Nguy\xE1\xBB\x85n V\xC4\x83n An,\xE6\x9D\xB1\xE4\xBA\xAC \xE5\xA4\xAA\xE9\x83\x8E,"
                            "\xD0\x94\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xB9,\xF0\x9F\x98\x80\r\n";
  const std::u16string names16 = u"\u0141ukasz Nowak,Nguy\u1EC5n V\u0103n An,\u6771\u4EAC \u592A\u90CE,"
                                 u"\u0414\u043C\u0438\u0442\u0440\u0438\u0439,\U0001F600\r\n";
  const std::vector<Case> cases = {
      {"ASCII stays", "First Name\r\n", "First Name\r\n", 0},
      {"the code page", "M\xFCller \x80", "M\xC3\xBCller \xE2\x82\xAC", 0},
      {"UTF-8 without a mark", names, names, 0},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + names, names, 0},
      {"a mark in the middle is dropped", "\xEF\xBB\xBF" "a\r\n\xEF\xBB\xBF" "b", "a\r\nb", 0},
      {"invalid UTF-8 after a mark", "\xEF\xBB\xBF" "M\xFCller \xC3\xBC \xE2\x82",
       "M\xEF\xBF\xBDller \xC3\xBC \xEF\xBF\xBD", 2},
      {"UTF-16, little-endian", Utf16(names16, false), names, 0},
      {"UTF-16, big-endian", Utf16(names16, true), names, 0},
      {"UTF-16, a mark in the middle is dropped", Utf16(u"a\uFEFFb", false), "ab", 0},
      {"UTF-16, a lone surrogate and a last odd byte", Utf16(u"a\xD800" u"b", false) + "x",
       "a\xEF\xBF\xBD" "b\xEF\xBF\xBD", 2},
      {"UTF-16, a low surrogate first", Utf16(u"\xDC00\xD83D\xDE00", true), "\xEF\xBF\xBD\xF0\x9F\x98\x80", 1},
  };
  for (const Case& c : cases) {
    const FileText text = DecodeFileText(c.bytes, Windows1252());
    EXPECT_EQ(text.utf8, c.utf8) << c.what;
    EXPECT_EQ(text.replaced, c.replaced) << c.what;
  }
}

}  // namespace
}  // namespace zentalo
