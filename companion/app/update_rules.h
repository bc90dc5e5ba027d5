#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "companion/app/local_time.h"

namespace zentalo::companion {

// The server address, "/harnwell/zentaloplugin-$update$.asp?" and the query
// "re=<release>&d=<%Y%m%d%H%M%S>". A trailing slash of the address is not
// doubled.
std::string BuildUpdateUrl(std::string_view serverAddress, const LocalTime& now);

// The first line of a response body, without its line end.
std::string FirstLine(std::string_view body);

// The text to show for an answer's first line: the line with every
// "result=" removed, when it begins with "result=" (exact case); otherwise
// nothing, which the caller reports as no usable answer.
std::optional<std::string> InterpretUpdateAnswer(std::string_view firstLine);

}  // namespace zentalo::companion
