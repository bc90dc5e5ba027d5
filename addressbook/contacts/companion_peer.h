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

}  // namespace zentalo::addressbook
