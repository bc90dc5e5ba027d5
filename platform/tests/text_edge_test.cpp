#include <gtest/gtest.h>

#include <string>

#include "platform/text_edge.h"

namespace zentalo::platform {
namespace {

// Under Wine here the ANSI code page is 1252.
TEST(TextEdge, TheCodePagesTextBothWays) {
  struct Case {
    const char* name;
    std::string narrow;
    std::wstring wide;
  };
  const Case cases[] = {
      {"empty", "", L""},
      {"ASCII", "Ann Lee", L"Ann Lee"},
      {"Latin", "J\xF6rg", L"J\u00F6rg"},
      {"1252's own euro", "5 \x80", L"5 \u20AC"},
      {"an embedded NUL", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Widen(c.narrow), c.wide) << c.name;
    EXPECT_EQ(Narrow(c.wide), c.narrow) << c.name;
  }
  // What 1252 cannot hold becomes a look-alike or "?", as the ANSI calls
  // give it: the text inside stays what it was before the wide calls.
  EXPECT_EQ(Narrow(L"\u0141ukasz \u6771"), "Lukasz ?");
}

TEST(TextEdge, Utf8ToUtf16WhateverTheCodePage) {
  EXPECT_EQ(Utf8ToWide(u8"\u0141ukasz \u6771 \U0001F600 Jos\u00E9"), L"\u0141ukasz \u6771 \U0001F600 Jos\u00E9");
  EXPECT_EQ(Utf8ToWide(""), L"");
  EXPECT_EQ(Utf8ToWide("a\xFF" "b"), L"a\uFFFD" L"b");
}

}  // namespace
}  // namespace zentalo::platform
