#include <gtest/gtest.h>

#include <string>

#include "platform/text_buffer.h"
#include "platform/text_edge.h"

namespace zentalo::platform {
namespace {

// Every script and the characters beyond the 16-bit plane, both ways; what
// is ill-formed on one side becomes U+FFFD on the other.
TEST(TextEdge, Utf8BothWays) {
  struct Case {
    const char* name;
    std::string utf8;
    std::wstring wide;
  };
  const Case cases[] = {
      {"empty", "", L""},
      {"ASCII", "Ann Lee", L"Ann Lee"},
      {"Latin", "J\xC3\xB6rg", L"J\u00F6rg"},
      {"four scripts and an emoji", "\xC5\x81ukasz \xD0\x94\xD0\xBC \xE6\x9D\xB1 Nguy\xE1\xBB\x85n \xF0\x9F\x98\x80",
       L"\u0141ukasz \u0414\u043C \u6771 Nguy\u1EC5n \U0001F600"},
      {"an embedded NUL", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Widen(c.utf8), c.wide) << c.name;
    EXPECT_EQ(Narrow(c.wide), c.utf8) << c.name;
  }
  EXPECT_EQ(Widen("a\xFF" "b"), L"a\uFFFD" L"b");
  EXPECT_EQ(Narrow(std::wstring(L"a") + wchar_t(0xD800) + L"b"), "a\xEF\xBF\xBD" "b");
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
  EXPECT_EQ(CopyToWideBuffer(std::string_view("J\xC3\xB6rg"), buffer, 8), 4u);
  EXPECT_EQ(std::wstring(buffer), L"J\u00F6rg");
  EXPECT_EQ(WideLength("J\xC3\xB6rg \xF0\x9F\x98\x80"), 7u);
  EXPECT_EQ(TextOfWide(L"J\u00F6rg"), "J\xC3\xB6rg");
  EXPECT_EQ(TextOfWide(nullptr), "");
}

}  // namespace
}  // namespace zentalo::platform
