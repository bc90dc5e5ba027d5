#include "companion/app/log_line.h"

#include <cstdio>

namespace zentalo::companion {

std::string FormatLogLine(const LocalTime& time, std::string_view stateLine) {
  char prefix[64];
  const int length = std::snprintf(prefix, sizeof prefix, "%02d/%02d/%02d; %02d:%02d:%02d:%03d; \t",
                                   time.day, time.month, time.year, time.hour, time.minute,
                                   time.second, time.millisecond);
  std::string line(prefix, length > 0 ? static_cast<std::size_t>(length) : 0);
  const std::size_t room = kMaxLogLineLength - line.size() - 1;  // keep the line feed
  line.append(stateLine.substr(0, room));
  line.push_back('\n');
  return line;
}

LogOpenMode ChooseLogOpenMode(std::size_t lineCount, std::string_view event) {
  if (lineCount > 1000 && (event == "IncomingCall" || event == "CallOrigination")) {
    return LogOpenMode::kEmpty;
  }
  return lineCount <= 1100 ? LogOpenMode::kAppend : LogOpenMode::kEmpty;
}

}  // namespace zentalo::companion
