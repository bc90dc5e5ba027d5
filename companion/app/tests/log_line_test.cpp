#include <gtest/gtest.h>

#include <string>

#include "companion/app/log_line.h"

namespace zentalo::companion {
namespace {

TEST(LogLine, DateAndTimeWithFullYear) {
  LocalTime time;
  time.day = 5;
  time.month = 3;
  time.year = 2012;
  time.hour = 9;
  time.minute = 7;
  time.second = 3;
  time.millisecond = 4;
  EXPECT_EQ(FormatLogLine(time, "st=x"), "05/03/2012; 09:07:03:004; \tst=x\n");
}

TEST(LogLine, NeverLongerThanItsBuffer) {
  LocalTime time{2012, 12, 31, 23, 59, 59, 999};
  const std::string line = FormatLogLine(time, std::string(2000, 's'));
  EXPECT_EQ(line.size(), kMaxLogLineLength);
  EXPECT_EQ(line.back(), '\n');
}

TEST(LogLine, RotationRule) {
  struct Case {
    std::size_t lineCount;
    const char* event;
    LogOpenMode expected;
  };
  const Case cases[] = {
      {0, "ProgramStart", LogOpenMode::kAppend},
      {1000, "IncomingCall", LogOpenMode::kAppend},
      {1001, "IncomingCall", LogOpenMode::kEmpty},
      {1001, "CallOrigination", LogOpenMode::kEmpty},
      {1001, "incomingcall", LogOpenMode::kAppend},
      {1001, "IncomingCall ", LogOpenMode::kAppend},
      {1001, "DeviceAdded", LogOpenMode::kAppend},
      {1100, "DeviceAdded", LogOpenMode::kAppend},
      {1101, "DeviceAdded", LogOpenMode::kEmpty},
      {1101, "IncomingCall", LogOpenMode::kEmpty},
      {5000, "x", LogOpenMode::kEmpty},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseLogOpenMode(c.lineCount, c.event), c.expected)
        << c.lineCount << " lines, event " << c.event;
  }
}

}  // namespace
}  // namespace zentalo::companion
