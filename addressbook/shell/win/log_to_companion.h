#pragma once

#include <string>

namespace zentalo::addressbook {

// Sends one log line to the companion as LOGDATA, which writes it to its
// log file. The call status window is looked up afresh every time; without
// it the line is dropped. A line too long for the 512-byte command buffer is
// cut, never overrun.
void LogToCompanion(const std::string& line);

}  // namespace zentalo::addressbook
