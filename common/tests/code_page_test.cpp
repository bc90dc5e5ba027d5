#include "common/code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/charset_names.h"
#include "common/utf8.h"

namespace zentalo {
namespace {

TEST(Windows1252CodePage, ReadsEveryByte) {
  std::string utf8;
  EXPECT_EQ(Windows1252().AppendUtf8("J\xF6rg 5\x80 \x9F \x81", utf8), 0u);
  // An undefined byte reads as the control character of its number.
  EXPECT_EQ(utf8, "J\xC3\xB6rg 5\xE2\x82\xAC \xC5\xB8 \xC2\x81");
}

TEST(Windows1252CodePage, ExactOrNothing) {
  struct Case {
    const char* what;
    std::string utf8;
    bool fits;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"ASCII", "Ann Lee", true, "Ann Lee"},
      {"Latin-1 and the euro", "J\xC3\xB6rg \xE2\x82\xAC", true, "J\xF6rg \x80"},
      {"a control character 1252 leaves undefined", "\xC2\x81", true, "\x81"},
      {"Polish", "\xC5\x81ukasz", false, ""},
      {"Cyrillic", "\xD0\x94", false, ""},
      {"a full-width comma: no look-alike", "a\xEF\xBC\x8C" "b", false, ""},
      {"an emoji", "\xF0\x9F\x98\x80", false, ""},
      {"invalid UTF-8", "a\xC3", false, ""},
  };
  for (const Case& c : cases) {
    std::string bytes = "kept";
    EXPECT_EQ(Windows1252().AppendExact(c.utf8, bytes), c.fits) << c.what;
    EXPECT_EQ(bytes, "kept" + c.bytes) << c.what;
  }
}

// Every character outside ASCII takes two bytes, a lead byte and a trail
// byte, as on a Japanese or Chinese system; "?" for none.
class DoubleByteCodePage final : public CodePage {
 protected:
  std::size_t DecodeToUtf8(std::string_view, std::string&) const override { return 0; }
  bool EncodeExact(std::string_view, std::string&) const override { return false; }
  void EncodeLossy(std::string_view utf8, std::string& text) const override {
    for (char c : utf8) {
      const auto b = static_cast<unsigned char>(c);
      if (b < 0x80) text.push_back(c);
      if (b >= 0xC0) text += "\x82\xA0";
    }
  }
};

TEST(CodePage, LossyCutsOnlyBetweenCharacters) {
  struct Case {
    const char* what;
    const CodePage& codePage;
    std::string utf8;
    std::size_t limit;
    std::string bytes;
  };
  const DoubleByteCodePage doubleByte;
  const std::vector<Case> cases = {
      {"ASCII, whole", Windows1252(), "Ann", 64, "Ann"},
      {"ASCII, cut", Windows1252(), "Annabelle", 4, "Anna"},
      {"what 1252 lacks", Windows1252(), "\xC5\x81ukasz \xE6\x9D\xB1 \xF0\x9F\x98\x80", 64, "?ukasz ? ?"},
      {"1252, cut", Windows1252(), "J\xC3\xB6rg", 2, "J\xF6"},
      {"no look-alike of a separator", Windows1252(), "a\xEF\xBC\x8C" "b", 64, "a?b"},
      {"double-byte, fits", doubleByte, "a\xE6\x9D\xB1", 3, "a\x82\xA0"},
      {"double-byte, a lead byte never alone", doubleByte, "a\xE6\x9D\xB1\xE6\x9D\xB1", 4, "a\x82\xA0"},
      {"double-byte, nothing fits", doubleByte, "\xE6\x9D\xB1", 1, ""},
  };
  for (const Case& c : cases) {
    std::string bytes;
    c.codePage.AppendLossy(c.utf8, bytes, c.limit);
    EXPECT_EQ(bytes, c.bytes) << c.what;
  }
}

TEST(Windows1252CodePage, DecodesTheCodePagesAFileMayName) {
  struct Case {
    unsigned codePage;
    std::string bytes;
    bool known;
    std::string utf8;
    std::size_t replaced;
  };
  const std::vector<Case> cases = {
      {kCodePageWindows1252, "\x80\xE9", true, "\xE2\x82\xAC\xC3\xA9", 0},
      {kCodePageLatin1, "\x80\xE9", true, "\xC2\x80\xC3\xA9", 0},
      {kCodePageAscii, "a\xE9", true, "a\xEF\xBF\xBD", 1},
      {kCodePageUtf8, "\xC3\xA9\xC3", true, "\xC3\xA9\xEF\xBF\xBD", 1},
      {1251, "\xC4", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string utf8;
    std::size_t replaced = 0;
    EXPECT_EQ(Windows1252().AppendUtf8(c.codePage, c.bytes, utf8, replaced), c.known) << c.codePage;
    EXPECT_EQ(utf8, c.utf8) << c.codePage;
    EXPECT_EQ(replaced, c.replaced) << c.codePage;
  }
}

TEST(CharsetNames, ByNameInAnySpelling) {
  struct Case {
    const char* name;
    unsigned codePage;
  };
  const Case cases[] = {
      {"UTF-8", 65001},        {"utf8", 65001},      {"ISO-8859-1", 28591}, {"iso_8859-15", 28605},
      {"windows-1251", 1251},  {"WINDOWS-1250", 1250}, {"cp1252", 1252},    {"Shift_JIS", 932},
      {"KOI8-R", 20866},       {"us-ascii", 20127},  {"Big5", 950},         {"windows-1259", 0},
      {"x-unknown", 0},        {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CodePageForCharset(c.name), c.codePage) << c.name;
}

std::string Replacements(std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += "\xEF\xBF\xBD";
  return out;
}

TEST(Utf8, SequencesAndTheirReplacement) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string valid;
    std::size_t replaced;
  };
  const std::vector<Case> cases = {
      {"valid", "\xC5\x81 \xE6\x9D\xB1 \xF0\x9F\x98\x80", "\xC5\x81 \xE6\x9D\xB1 \xF0\x9F\x98\x80", 0},
      {"a stray tail byte", "a\x80" "b", "a\xEF\xBF\xBD" "b", 1},
      {"a sequence cut short is one character", "a\xE2\x82" "b", "a\xEF\xBF\xBD" "b", 1},
      {"overlong", "\xC0\x80", Replacements(2), 2},
      {"a surrogate", "\xED\xA0\x80", Replacements(3), 3},
      {"above U+10FFFF", "\xF4\x90\x80\x80", Replacements(4), 4},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(AppendValidUtf8(c.bytes, out), c.replaced) << c.what;
    EXPECT_EQ(out, c.valid) << c.what;
    EXPECT_EQ(IsValidUtf8(c.bytes), c.replaced == 0) << c.what;
  }
  EXPECT_EQ(Utf8ToUtf16("a\xC5\x81\xF0\x9F\x98\x80"), u"a\u0141\U0001F600");
  EXPECT_EQ(Utf8Prefix("ab\xC5\x81", 3), "ab");
  EXPECT_EQ(Utf8Prefix("ab\xC5\x81", 4), "ab\xC5\x81");
}

}  // namespace
}  // namespace zentalo
