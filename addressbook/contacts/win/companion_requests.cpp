/*
 * Turns an address into a command text and sends it to the call status window; when the builder
 * returns no text, the request ends there and the window is not looked up.
 */
#include "addressbook/contacts/win/companion_requests.h"

#include "addressbook/contacts/contact_actions.h"
#include "common/win/command_channel.h"

namespace zentalo::addressbook {

void SendEmailRequest(const std::string& address) {
  const std::optional<std::string> command = BuildEmailCommandText(address);
  if (command) zentalo::SendCommand(zentalo::FindCallStatusWindow(), *command);
}

void OpenWebPage(const std::string& address) {
  const std::optional<std::string> command = BuildOpenUrlCommandText(address);
  if (command) zentalo::SendCommand(zentalo::FindCallStatusWindow(), *command);
}

}  // namespace zentalo::addressbook
