#pragma once

#include <string>
#include <string_view>

namespace zentalo::bridge {

// A telephone serial is a user id when it has at least 10 characters and,
// in lower case, starts with a letter a-z followed by letters a-z and
// digits 0-9 only.
bool IsValidSerial(std::string_view serial);

// The user id: the serial in lower case (ASCII letters only change).
std::string UserIdFromSerial(std::string_view serial);

}  // namespace zentalo::bridge
