#pragma once

#include <string>

// The companion as the address book sees it: the program that keeps the
// address book's log, dials on the softphone and opens mail and web
// addresses with the system's handlers. The address book's windows are
// given a peer, so that tests can put a recorder in the companion's place.
namespace zentalo::addressbook {

class CompanionPeer {
 public:
  virtual ~CompanionPeer() = default;

  // Whether the companion is there to hear (the address book ends when it
  // has gone).
  virtual bool Present() = 0;
  // One line for the companion's log. Each request below waits until the
  // companion has handled it; without a companion it is dropped.
  virtual void Log(const std::string& line) = 0;
  // Dials `number` on the softphone.
  virtual void Dial(const std::string& number) = 0;
  // A new e-mail to `address` ("mailto:" put in front unless it is there).
  virtual void Email(const std::string& address) = 0;
  // The web page at `address` ("http://" put in front unless it has an
  // http:// or https:// scheme).
  virtual void OpenWebPage(const std::string& address) = 0;
};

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
