#include "common/command_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentalo {
namespace {

TEST(BuildCommandText, VerbBlankArgumentWithinBuffer) {
  EXPECT_EQ(BuildCommandText("DIAL", "555 0100"), "DIAL 555 0100");
  EXPECT_EQ(BuildCommandText("CLOSE"), "CLOSE");
  EXPECT_EQ(BuildCommandText("LOGDATA", ""), "LOGDATA ");

  const std::string longArgument(600, 'x');
  const std::string cut = BuildCommandText("LOGDATA", longArgument);
  ASSERT_EQ(cut.size(), 511u);
  EXPECT_EQ(cut.substr(0, 8), "LOGDATA ");
  EXPECT_EQ(cut.substr(8), std::string(503, 'x'));

  // keyrelay's smaller buffers.
  EXPECT_EQ(BuildCommandText("FILEPATH", std::string(300, 'p'), kFilePathBufferSize).size(), 255u);
  EXPECT_EQ(BuildCommandText("OPENCONTACTS", kShortCommandBufferSize), "OPENCONTACTS");
  EXPECT_EQ(BuildCommandText("VERB", "arg", 1), "");
  EXPECT_EQ(BuildCommandText("VERB", "arg", 0), "");
}

TEST(SplitCommandWords, Table) {
  struct Case {
    std::string text;
    std::vector<std::string> words;
  };
  const std::string w300(300, 'w');
  const std::vector<Case> cases = {
      {"", {}},
      {"   \t\r\n", {}},
      {"CLOSE", {"CLOSE"}},
      {"DIAL 1 2 3", {"DIAL", "1", "2", "3"}},
      {"DIAL 1 2 3 4 5", {"DIAL", "1", "2", "3"}},
      {"  LOGDATA\tx\ny  ", {"LOGDATA", "x", "y"}},
      {"V " + w300 + " next", {"V", std::string(255, 'w'), "next"}},
      {"caf\xE9 \xFF", {"caf\xE9", "\xFF"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitCommandWords(c.text), c.words) << c.text.substr(0, 40);
  }
  EXPECT_EQ(CommandVerb("  DIAL 5"), "DIAL");
  EXPECT_EQ(CommandVerb(" \t "), "");
}

TEST(RemoveEvery, Table) {
  struct Case {
    const char* text;
    const char* word;
    const char* expected;
  };
  const Case cases[] = {
      {"LOGDATA LOGDATA x", "LOGDATA ", "x"},
      {"a b c", " ", "abc"},
      {"aaaa", "aa", ""},
      {"aaa", "aa", "a"},
      {"LOGLOGDATA DATA x", "LOGDATA ", "LOGDATA x"},  // one pass, no re-scan
      {"nothing", "DIAL", "nothing"},
      {"abc", "", "abc"},
      {"", "x", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RemoveEvery(c.text, c.word), c.expected) << c.text;
  }
}

TEST(DeriveArgument, EveryVerbAndBlankRemoved) {
  EXPECT_EQ(DeriveArgument("LOGDATA", "LOGDATA LOGDATA nested"), "nested");
  EXPECT_EQ(DeriveArgument("FILEPATH", "FILEPATH C:\\Program Files\\mj\\mj.exe"),
            "C:\\Program Files\\mj\\mj.exe");
  EXPECT_EQ(DeriveArgument("EMAIL", "EMAIL mailto:ann@example.com"), "mailto:ann@example.com");
  EXPECT_EQ(DeriveArgument("OPENURL", "OPENURL"), "OPENURL");  // no blank, nothing removed
  EXPECT_EQ(DeriveArgument("LOGDATA", "LOGDATA caf\xE9"), "caf\xE9");
}

TEST(DeriveDialNumber, DialAndBlanksRemoved) {
  EXPECT_EQ(DeriveDialNumber("DIAL 1 2 3"), "123");
  EXPECT_EQ(DeriveDialNumber("DIAL"), "");
  EXPECT_EQ(DeriveDialNumber("DIAL (555) 010-0100"), "(555)010-0100");
  EXPECT_EQ(DeriveDialNumber("DIAL 1DIAL2"), "12");
}

TEST(ReadCommandBlock, UntrustedBlocks) {
  EXPECT_EQ(ReadCommandBlock(nullptr, 10), "");
  EXPECT_EQ(ReadCommandBlock("CLOSE", 0), "");
  const char proper[] = "CLOSE";
  EXPECT_EQ(ReadCommandBlock(proper, sizeof proper), "CLOSE");
  // No NUL inside the block: read exactly the bytes given, not beyond.
  const char unterminated[4] = {'D', 'I', 'A', 'L'};
  EXPECT_EQ(ReadCommandBlock(unterminated, sizeof unterminated), "DIAL");
  // An embedded NUL ends the text.
  const char embedded[] = "DIAL 5\0EVIL";
  EXPECT_EQ(ReadCommandBlock(embedded, sizeof embedded), "DIAL 5");
  // Longer than the channel allows: cut to 511.
  const std::string huge(2000, 'z');
  EXPECT_EQ(ReadCommandBlock(huge.data(), huge.size()), std::string(511, 'z'));
  const char high[] = "LOGDATA \x80\xFE";
  EXPECT_EQ(ReadCommandBlock(high, sizeof high), "LOGDATA \x80\xFE");
}

// What the code page holds travels in it, as every peer reads it; what it
// cannot hold travels in UTF-8 under the mark, and both read back whole.
TEST(CommandBlock, TheCodePageWhenItHoldsTheTextElseMarkedUtf8) {
  struct Case {
    const char* what;
    std::string text;
    std::uintptr_t mark;
    std::string bytes;
  };
  const Case cases[] = {
      {"ASCII", "DIAL 5550100", 0, "DIAL 5550100"},
      {"Latin", "LOGDATA CallerNameFound:  Jos\xC3\xA9", 0, "LOGDATA CallerNameFound:  Jos\xE9"},
      {"Cyrillic", "LOGDATA \xD0\x94\xD0\xBC", kUtf8CommandBlockMark, "LOGDATA \xD0\x94\xD0\xBC"},
  };
  for (const Case& c : cases) {
    const CommandBlock block = EncodeCommandBlock(c.text, Windows1252());
    EXPECT_EQ(block.mark, c.mark) << c.what;
    EXPECT_EQ(block.bytes, c.bytes) << c.what;
    EXPECT_EQ(DecodeCommandBlock(block.mark, block.bytes.c_str(), block.bytes.size() + 1, Windows1252()), c.text)
        << c.what;
  }
  // A peer's 8-bit text, unmarked, is read in the code page.
  EXPECT_EQ(DecodeCommandBlock(0, "Jos\xE9", 5, Windows1252()), "Jos\xC3\xA9");
  // A marked block is cut at 511 bytes before a character, never inside
  // one, and what is ill-formed becomes U+FFFD.
  std::string longName = "LOGDATA ";
  while (longName.size() < 520) longName += "\xD0\x94";
  const std::string read = DecodeCommandBlock(kUtf8CommandBlockMark, longName.data(), longName.size(), Windows1252());
  EXPECT_EQ(read, longName.substr(0, 510));
  EXPECT_EQ(DecodeCommandBlock(kUtf8CommandBlockMark, "a\xFF", 2, Windows1252()), "a\xEF\xBF\xBD");
}

}  // namespace
}  // namespace zentalo
