/*
 * Wraps each line in a log command and sends it to the call status window, looked up anew every
 * time.
 */
#include "addressbook/shell/win/log_to_companion.h"

#include "common/command_text.h"
#include "common/verbs.h"
#include "common/win/command_channel.h"

namespace zentalo::addressbook {

void LogToCompanion(const std::string& line) {
  zentalo::SendCommand(zentalo::FindCallStatusWindow(), zentalo::BuildCommandText(zentalo::verb::kLogData, line));
}

}  // namespace zentalo::addressbook
