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

TEST(TextEdge, WidenIntoCutsToTheBufferAndEndsIt) {
  wchar_t buffer[4] = {L'x', L'x', L'x', L'x'};
  EXPECT_EQ(WidenInto("Ann Lee", buffer, 4), 3);
  EXPECT_EQ(std::wstring(buffer), L"Ann");
  EXPECT_EQ(WidenInto("", buffer, 4), 0);
  EXPECT_EQ(buffer[0], L'\0');
  EXPECT_EQ(WidenInto("abc", buffer, 0), 0);
}

}  // namespace
}  // namespace zentalo::platform
