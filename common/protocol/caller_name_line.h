#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The address book's answer to LOOKUPCALLERNAME as the companion hears it:
// the log line "CallerNameFound: ", a blank and the name, which the address
// book sends as LOGDATA while the companion's request is still under way.
namespace zentalo::protocol {

inline constexpr char kCallerNameFoundPrefix[] = "CallerNameFound: ";
inline constexpr char kCallerNameNotFoundLine[] = "CallerNameNotFound";
// The line is built in a buffer of this size: at most 63 characters.
inline constexpr std::size_t kCallerNameLineBufferSize = 64;

// The prefix, a blank and the name, cut to 63 bytes (the name is cut,
// before a character that would not fit whole; the words before it stay
// whole).
std::string CallerNameFoundLine(std::string_view callerName);

// The name in a found line: the text after the prefix, less the one blank
// that follows it. Nothing for another line, or for a line with no name.
std::optional<std::string> ParseCallerNameFoundLine(std::string_view line);

}  // namespace zentalo::protocol
