#pragma once

#include <string>

namespace zentalo::addressbook {

// The address book's requests to the companion, which opens mail and web
// addresses with the system's handlers. Each goes to the call status window,
// found afresh, and waits until the companion has handled it; nothing is
// sent for an empty address, or for one too long for a command (a cut
// address would reach somebody else).

// A new e-mail to `address` ("mailto:" put in front unless it is there).
void SendEmailRequest(const std::string& address);
// The web page at `address` ("http://" put in front unless it has an
// http:// or https:// scheme).
void OpenWebPage(const std::string& address);

}  // namespace zentalo::addressbook
