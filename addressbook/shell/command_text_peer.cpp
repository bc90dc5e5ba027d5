/*
 * Turns each request into one command text for the channel; dial, mail and web requests pass
 * through a check that Log does without.
 */
#include "addressbook/shell/command_text_peer.h"

#include <optional>

#include "addressbook/contacts/contact_actions.h"
#include "addressbook/shell/search_entries.h"
#include "common/command_text.h"
#include "common/protocol/verbs.h"

namespace zentalo::addressbook {
namespace {

// An empty optional means the builder made no text: the request is dropped silently, and the
// caller cannot tell it from one sent.
void SendIfBuilt(CommandChannel& channel, const std::optional<std::string>& text) {
  if (text) channel.Send(*text);
}

}  // namespace

bool CommandTextPeer::Present() { return channel_.Present(); }

void CommandTextPeer::Log(const std::string& line) {
  channel_.Send(zentalo::BuildCommandText(zentalo::protocol::verb::kLogData, line));
}

void CommandTextPeer::Dial(const std::string& number) { SendIfBuilt(channel_, BuildDialCommandText(number)); }

void CommandTextPeer::Email(const std::string& address) { SendIfBuilt(channel_, BuildEmailCommandText(address)); }

void CommandTextPeer::OpenWebPage(const std::string& address) {
  SendIfBuilt(channel_, BuildOpenUrlCommandText(address));
}

}  // namespace zentalo::addressbook
