/*
 * Finds the call status window anew in both methods, so a true Present does not promise that Send
 * still finds it.
 */
#include "addressbook/shell/win/call_status_channel.h"

#include "common/win/command_channel.h"

namespace zentalo::addressbook {

bool CallStatusChannel::Present() { return zentalo::FindCallStatusWindow() != nullptr; }

void CallStatusChannel::Send(const std::string& text) { zentalo::SendCommand(zentalo::FindCallStatusWindow(), text); }

}  // namespace zentalo::addressbook
