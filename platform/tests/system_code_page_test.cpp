#include "platform/system_code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentalo::platform {
namespace {

// The system's code page under Wine here is 1252.
TEST(SystemCodePage, ExactOrTheWideForm) {
  struct Case {
    const char* what;
    std::string utf8;
    bool fits;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"ASCII", "Ann", true, "Ann"},
      {"Latin", "J\xC3\xB6rg 5 \xE2\x82\xAC", true, "J\xF6rg 5 \x80"},
      {"Polish", "\xC5\x81ukasz", false, ""},
      {"a full-width comma has no best fit", "a\xEF\xBC\x8C" "b", false, ""},
      {"an emoji", "\xF0\x9F\x98\x80", false, ""},
  };
  const SystemCodePage codePage;
  for (const Case& c : cases) {
    std::string bytes = "kept";
    EXPECT_EQ(codePage.AppendExact(c.utf8, bytes), c.fits) << c.what;
    EXPECT_EQ(bytes, "kept" + c.bytes) << c.what;
  }
}

TEST(SystemCodePage, LossyAndCut) {
  const SystemCodePage codePage;
  std::string bytes;
  codePage.AppendLossy("\xC5\x81ukasz J\xC3\xB6rg a\xEF\xBC\x8C" "b", bytes);
  EXPECT_EQ(bytes, "?ukasz J\xF6rg a?b");
  bytes.clear();
  codePage.AppendLossy("J\xC3\xB6rg \xE6\x9D\xB1", bytes, 6);
  EXPECT_EQ(bytes, "J\xF6rg ?");
  bytes.clear();
  codePage.AppendLossy("J\xC3\xB6rg", bytes, 2);
  EXPECT_EQ(bytes, "J\xF6");
}

TEST(SystemCodePage, ReadsItsOwnAndNamedCodePages) {
  struct Case {
    unsigned codePage;  // 0: the system's
    std::string bytes;
    std::string utf8;
    std::size_t replaced;
  };
  const std::vector<Case> cases = {
      {0, "J\xF6rg \x80", "J\xC3\xB6rg \xE2\x82\xAC", 0},
      {1251, "\xC4\xEC\xE8\xF2\xF0\xE8\xE9", "\xD0\x94\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xB9", 0},
      {932, "\x93\x8C\x8B\x9E", "\xE6\x9D\xB1\xE4\xBA\xAC", 0},
      {932, "a\x83", "a\xEF\xBF\xBD", 1},  // a lead byte without its trail byte
      {65001, "\xC3\xA9\xFF", "\xC3\xA9\xEF\xBF\xBD", 1},
  };
  const SystemCodePage codePage;
  for (const Case& c : cases) {
    std::string utf8;
    std::size_t replaced = 0;
    if (c.codePage == 0) {
      replaced = codePage.AppendUtf8(c.bytes, utf8);
    } else {
      EXPECT_TRUE(codePage.AppendUtf8(c.codePage, c.bytes, utf8, replaced)) << c.codePage;
    }
    EXPECT_EQ(utf8, c.utf8) << c.codePage;
    EXPECT_EQ(replaced, c.replaced) << c.codePage;
  }
  std::string utf8;
  std::size_t replaced = 0;
  EXPECT_FALSE(codePage.AppendUtf8(12345, "x", utf8, replaced));
}

}  // namespace
}  // namespace zentalo::platform
