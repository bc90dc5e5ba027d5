#include "keyrelay/relay_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace zentalo::keyrelay {
namespace {

TEST(RelayRules, FilePathFitsItsBufferAndTheStoredPathIsWholeOrNothing) {
  struct Case {
    std::size_t pathLength;
    std::size_t commandLength;  // "FILEPATH " + path, cut to 255
    std::size_t storedLength;
  };
  const Case cases[] = {
      {0, 9, 0},       {20, 29, 20},     {246, 255, 246}, {247, 255, 247},
      {255, 255, 255}, {256, 255, 0},    {1000, 255, 0},
  };
  for (const Case& c : cases) {
    const std::string path(c.pathLength, 'p');
    const std::string command = FilePathCommand(path);
    EXPECT_EQ(command.size(), c.commandLength) << c.pathLength;
    EXPECT_EQ(command.substr(0, 9), "FILEPATH ");
    EXPECT_EQ(StoredSoftphonePath(path).size(), c.storedLength) << c.pathLength;
  }
  EXPECT_EQ(FilePathCommand("C:\\Program Files\\magicJack\\mj.exe"),
            "FILEPATH C:\\Program Files\\magicJack\\mj.exe");
}

TEST(RelayRules, OnlyTheLowByte143IsTheHangUpKey) {
  EXPECT_TRUE(IsHangUpKey(143));
  EXPECT_TRUE(IsHangUpKey(0x1200 + 143));
  EXPECT_FALSE(IsHangUpKey(142));
  EXPECT_FALSE(IsHangUpKey(0));
  EXPECT_FALSE(IsHangUpKey(143 + 256 + 1));
}

}  // namespace
}  // namespace zentalo::keyrelay
