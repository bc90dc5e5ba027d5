#pragma once

#include <string>

#include "companion/app/address_book_actions.h"
#include "companion/app/caller_name_notice.h"

namespace zentalo::companion {

// The address book found by its window title, started from the program
// folder, talked to over the command channel.
class AddressBookPeer : public AddressBookActions {
 public:
  // `programFolder` ends with its backslash (or is empty).
  explicit AddressBookPeer(std::string programFolder) : programFolder_(std::move(programFolder)) {}
  AddressBookPeer(const AddressBookPeer&) = delete;
  AddressBookPeer& operator=(const AddressBookPeer&) = delete;

  bool Running() override;
  void Start(const std::string& userId, StartShown shown) override;
  void BringForward() override;
  void Hide() override;
  void Close() override;
  std::string AskCallerName(const std::string& number) override;
  void ShowRecentCalls() override;

  // Every command text the call status window receives: the report of a
  // found name arrives among them while AskCallerName's send is under way.
  void ObserveCommand(const std::string& text) { notice_.Observe(text); }

 private:
  const std::string programFolder_;
  CallerNameNotice notice_;
};

}  // namespace zentalo::companion
