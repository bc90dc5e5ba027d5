#pragma once

#include <string>
#include <vector>

#include "addressbook/contacts/companion_peer.h"

namespace zentalo::addressbook {

// A companion for tests: keeps every request in order as "<Request> <text>"
// ("Log LoadComboBox", "Dial 555 0100", "Email ann@example.com",
// "OpenWebPage example.com"), and is present until told otherwise.
class RecordingCompanionPeer final : public CompanionPeer {
 public:
  bool present = true;
  std::vector<std::string> requests;

  bool Present() override { return present; }
  void Log(const std::string& line) override { requests.push_back("Log " + line); }
  void Dial(const std::string& number) override { requests.push_back("Dial " + number); }
  void Email(const std::string& address) override { requests.push_back("Email " + address); }
  void OpenWebPage(const std::string& address) override { requests.push_back("OpenWebPage " + address); }

  // The requests of one kind ("Dial "...), in order.
  std::vector<std::string> Only(const std::string& kind) const {
    std::vector<std::string> found;
    for (const std::string& request : requests) {
      if (request.compare(0, kind.size(), kind) == 0) found.push_back(request);
    }
    return found;
  }
};

}  // namespace zentalo::addressbook
