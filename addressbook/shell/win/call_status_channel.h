#pragma once

#include <string>

#include "addressbook/shell/command_text_peer.h"

namespace zentalo::addressbook {

// The command channel to the companion's call status window, looked up
// afresh for every command: a companion started anew is found, and without
// one the command is dropped.
class CallStatusChannel final : public CommandChannel {
 public:
  bool Present() override;
  void Send(const std::string& text) override;
};

}  // namespace zentalo::addressbook
