#include <gtest/gtest.h>

#include <string>

#include "platform/text_buffer.h"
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

// A fixed buffer the system hands over is filled and ended, never overrun,
// and a cut never leaves half a character.
TEST(TextBuffer, FilledWithinItsRoomAndCutOnACharacter) {
  struct Case {
    const char* name;
    std::wstring text;
    std::size_t capacity;
    std::wstring written;
  };
  const Case cases[] = {
      {"fits", L"Ann Lee", 8, L"Ann Lee"},
      {"cut", L"Ann Lee", 4, L"Ann"},
      {"only the end mark", L"Ann", 1, L""},
      {"a pair kept whole", L"a\U0001F600b", 4, L"a\U0001F600"},
      {"a pair not halved", L"a\U0001F600b", 3, L"a"},
  };
  for (const Case& c : cases) {
    std::wstring buffer(c.capacity + 1, L'#');
    EXPECT_EQ(CopyToWideBuffer(std::wstring_view(c.text), buffer.data(), c.capacity), c.written.size()) << c.name;
    EXPECT_EQ(buffer.substr(0, c.written.size() + 1), c.written + L'\0') << c.name;
    EXPECT_EQ(buffer[c.capacity], L'#') << c.name;
  }
  wchar_t untouched = L'#';
  EXPECT_EQ(CopyToWideBuffer(std::string_view("Ann"), &untouched, 0), 0u);
  EXPECT_EQ(untouched, L'#');

  // The inside text, through the edge's conversion both ways.
  wchar_t buffer[8];
  EXPECT_EQ(CopyToWideBuffer(std::string_view("J\xF6rg"), buffer, 8), 4u);
  EXPECT_EQ(std::wstring(buffer), L"J\u00F6rg");
  EXPECT_EQ(WideLength("J\xF6rg"), 4u);
  EXPECT_EQ(TextOfWide(L"J\u00F6rg"), "J\xF6rg");
  EXPECT_EQ(TextOfWide(nullptr), "");
}

TEST(TextEdge, Utf8ToUtf16WhateverTheCodePage) {
  EXPECT_EQ(Utf8ToWide(u8"\u0141ukasz \u6771 \U0001F600 Jos\u00E9"), L"\u0141ukasz \u6771 \U0001F600 Jos\u00E9");
  EXPECT_EQ(Utf8ToWide(""), L"");
  EXPECT_EQ(Utf8ToWide("a\xFF" "b"), L"a\uFFFD" L"b");
}

}  // namespace
}  // namespace zentalo::platform
