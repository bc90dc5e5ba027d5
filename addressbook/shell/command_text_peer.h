#pragma once

#include <string>

#include "addressbook/contacts/companion_peer.h"

namespace zentalo::addressbook {

// The way to the companion: one command text at a time.
class CommandChannel {
 public:
  virtual ~CommandChannel() = default;
  virtual bool Present() = 0;
  // Sends `text` whole and waits until the companion has handled it.
  virtual void Send(const std::string& text) = 0;
};

// The peer over the command channel: each request becomes its command text.
//   Log          "LOGDATA <line>", a line too long for the 511-character
//                text cut at its end (a cut log line harms nobody)
//   Dial         "DIAL <number>"
//   Email        "EMAIL mailto:<address>"
//   OpenWebPage  "OPENURL <address>" ("http://" put in front as above)
// A dial, mail or web text that would not fit whole, a number or address
// holding a NUL byte (the text would end there) and an empty address send
// nothing at all: a cut number or address reaches somebody else.
class CommandTextPeer final : public CompanionPeer {
 public:
  explicit CommandTextPeer(CommandChannel& channel) : channel_(channel) {}

  bool Present() override;
  void Log(const std::string& line) override;
  void Dial(const std::string& number) override;
  void Email(const std::string& address) override;
  void OpenWebPage(const std::string& address) override;

 private:
  CommandChannel& channel_;
};

}  // namespace zentalo::addressbook
