#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "companion/app/companion_state.h"

// The state line: the event text and the companion state as fourteen
// key-value pairs, st= to mv=, written into every log line.
namespace zentalo::companion {

inline constexpr char kProgramName[] = "ZentaloPlugin";

// Each of the four pieces is built in a 256-byte buffer and the whole line
// in a 512-byte one.
inline constexpr std::size_t kMaxStatePieceLength = 255;
inline constexpr std::size_t kMaxStateLineLength = 511;

// Builds the line. Values never overrun the limits: when a piece or the
// whole line would be too long, the longest text values are cut to a common
// length (from their ends) until it fits, so short values stay whole and the
// keys and numbers are always kept. Line breaks inside a value become blanks
// so that one event stays one line of the log file.
std::string BuildStateLine(std::string_view event, const StateFields& state);

}  // namespace zentalo::companion
