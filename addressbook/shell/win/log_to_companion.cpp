#include "addressbook/shell/win/log_to_companion.h"

#include "common/command_text.h"
#include "common/protocol/verbs.h"
#include "common/win/command_channel.h"

void LogToCompanion(const std::string& line) {
  zentalo::SendCommand(zentalo::FindCallStatusWindow(), zentalo::BuildCommandText(zentalo::protocol::verb::kLogData, line));
}
