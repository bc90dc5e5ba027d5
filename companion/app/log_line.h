#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "companion/app/local_time.h"

// One line of the companion's log file and the rule that keeps the file short.
namespace zentalo::companion {

inline constexpr char kLogFileName[] = "ZentaloPlugin$Logfile.log";
inline constexpr std::size_t kMaxLogLineLength = 1023;

// "dd/mm/yyyy; hh:mm:ss:mmm; ", a tab, the state line and a line feed.
// A state line that would make it longer than 1023 characters is cut.
std::string FormatLogLine(const LocalTime& time, std::string_view stateLine);

enum class LogOpenMode { kAppend, kEmpty };

// Whether the next line is appended or starts a fresh file. Past 1000 lines
// an incoming call (or the address book's "CallOrigination") starts a fresh
// file, so a call's lines begin at the top; past 1100 lines any event does.
LogOpenMode ChooseLogOpenMode(std::size_t lineCount, std::string_view event);

}  // namespace zentalo::companion
