#include "addressbook/shell/piece_primary_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addressbook/shell/tests/fake_collation.h"

namespace {

using namespace zentalo::addressbook;
using zentalo::testing::FakeCollation;

TEST(PartsPrimaryKey, OnlyABlankBetweenCharactersWeighedAlone) {
  struct Case {
    const char* text;
    bool parts;  // at the text's first blank
  };
  const Case cases[] = {
      {"Ann Lee", true},
      {u8"\u0418\u0432\u0430\u043D \u041F\u0435\u0442\u0440\u043E\u0432", true},  // Cyrillic
      {u8"\u039F\u03B4\u03CD \u03AC", true},                                      // Greek, toned
      {u8"Nguy\u1EC5n V\u0103n", true},                                           // Vietnamese
      {u8"\u6771\u4EAC \u30BF\u30EF\u30FC", true},                                // kanji, katakana
      {u8"\uD55C \uAE00", true},                                                  // Hangul syllables
      {u8" \u0418\u0432\u0430\u043D", true},                                      // at the start
      {u8"\u0418\u0432\u0430\u043D ", true},                                      // at the end
      // A mark weighed with what stands before it.
      {u8"Ann \u0301x", false},
      {u8"e\u0301 Lee", false},
      {u8"\u6771\u4EAC \u30FC", false},  // prolonged sound mark
      {u8"\u6771\u4EAC \u3005", false},  // iteration mark
      // Scripts not known to weigh each letter alone.
      {u8"\u0E44\u0E17\u0E22 \u0E44\u0E17\u0E22", false},  // Thai
      {u8"\U0001F600 Smile", false},
      // Not UTF-8: a name cut within a character, a stray byte.
      {"\xD0\x9F\xD0 [HM]", false},
      {"Ann \x80x", false},
  };
  for (const Case& c : cases) {
    const std::string_view text = c.text;
    EXPECT_EQ(PartsPrimaryKey(text, text.find(' ')), c.parts) << c.text;
  }
}

std::string WholePrimary(const FakeCollation& collation, std::string_view text) {
  std::string key;
  collation.AppendSortKey(text, key);
  return key.substr(0, key.find(kLevelSeparator));
}

TEST(PiecePrimaryKeys, PutTogetherTheWholeKeysPrimaryAskingOncePerPiece) {
  const FakeCollation collation;
  const PrimaryTables tables = collation.Tables();
  struct Case {
    const char* text;
    int newPieces;  // asked of the collation for this text
  };
  const Case cases[] = {
      {u8"\u0418\u0432\u0430\u043D \u041F\u0435\u0442\u0440\u043E\u0432      [HM]: 555-1234", 2},
      {u8"\u041F\u0435\u0442\u0440\u043E\u0432, \u0418\u0432\u0430\u043D    [HM]: 555-1234", 1},
      {u8"\u0418\u0432\u0430\u043D \u041F\u0435\u0442\u0440\u043E\u0432      [WP]: 777", 0},
      {"Ann Lee                [HM]: 1", 0},
      {u8"Zo\u00EB Lee [HM]: 1", 1},
      {u8"Ann \u0301b   [HM]: 1", 1},  // "Ann \u0301b" is one piece
      {u8"\u00C9mile-Zo\u00EB", 1},
      {u8"\u6771\u4EAC \u30FC [HF]: 2", 1},
      {"", 0},
  };
  PiecePrimaryKeys pieces;
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      UninitializedVector<char> key;
      const int before = collation.calls;
      pieces.Append(c.text, tables.raw, collation, key);
      EXPECT_EQ(std::string(key.begin(), key.end()), WholePrimary(collation, c.text)) << c.text;
      // The whole key just made for the check is not counted.
      EXPECT_EQ(collation.calls - before - 1, round == 0 ? c.newPieces : 0) << c.text << ", round " << round;
    }
    pieces.EndRound();
  }
}

TEST(PiecePrimaryKeys, ForgetThePiecesOfAnAddressBookThatIsGone) {
  const FakeCollation collation;
  const PrimaryTables tables = collation.Tables();
  PiecePrimaryKeys pieces;
  UninitializedVector<char> key;
  const char* const gone[] = {u8"\u0410\u043D\u043D\u0430", u8"\u0411\u043E\u0440\u0438\u0441",
                              u8"\u0412\u0435\u0440\u0430", u8"\u0413\u043B\u0435\u0431"};
  for (const char* name : gone) pieces.Append(name, tables.raw, collation, key);
  pieces.EndRound();
  EXPECT_EQ(pieces.PieceCount(), 4u);
  // Half of them still asked for: kept.
  pieces.Append(gone[0], tables.raw, collation, key);
  pieces.Append(gone[1], tables.raw, collation, key);
  pieces.EndRound();
  EXPECT_EQ(pieces.PieceCount(), 4u);
  // One of five: all forgotten, and made again when asked for.
  pieces.Append(u8"Zo\u00EB", tables.raw, collation, key);
  pieces.EndRound();
  EXPECT_EQ(pieces.PieceCount(), 0u);
  const int before = collation.calls;
  key.clear();
  pieces.Append(gone[2], tables.raw, collation, key);
  EXPECT_EQ(collation.calls, before + 1);
  EXPECT_EQ(std::string(key.begin(), key.end()), WholePrimary(collation, gone[2]));
}

}  // namespace
