#include "common/protocol/caller_name_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zentalo::protocol {
namespace {

TEST(CallerNameLine, IsCutToSixtyThreeCharactersWithItsWordsWhole) {
  EXPECT_EQ(CallerNameFoundLine("John Q Smith"), "CallerNameFound:  John Q Smith");
  EXPECT_EQ(CallerNameFoundLine(std::string(45, 'M')), "CallerNameFound:  " + std::string(45, 'M'));
  EXPECT_EQ(CallerNameFoundLine(std::string(80, 'N')), "CallerNameFound:  " + std::string(45, 'N'));
  EXPECT_EQ(CallerNameFoundLine(""), "CallerNameFound:  ");
  // 45 bytes end inside the 23rd Cyrillic letter: 22 whole letters stay.
  std::string konstantin;
  for (int i = 0; i < 30; ++i) konstantin += "\xD0\x9A";
  std::string cut;
  for (int i = 0; i < 22; ++i) cut += "\xD0\x9A";
  EXPECT_EQ(CallerNameFoundLine(konstantin), "CallerNameFound:  " + cut);
}

TEST(CallerNameLine, ParsesWhatTheAddressBookWrites) {
  struct Case {
    std::string line;
    std::optional<std::string> name;
  };
  const Case cases[] = {
      {CallerNameFoundLine("John Q Smith"), "John Q Smith"},
      {CallerNameFoundLine(std::string(80, 'N')), std::string(45, 'N')},
      {"CallerNameFound: Ann", "Ann"},          // one blank fewer: still the name
      {"CallerNameFound:   Ann", " Ann"},       // only the one blank after the prefix is the line's own
      {CallerNameFoundLine(""), std::nullopt},  // nothing to show
      {"CallerNameFound:", std::nullopt},
      {"CallerNameNotFound", std::nullopt},
      {"callernamefound:  Ann", std::nullopt},
      {"LoadComboBox", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCallerNameFoundLine(c.line), c.name) << c.line;
}

}  // namespace
}  // namespace zentalo::protocol
