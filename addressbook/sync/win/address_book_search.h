#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addressbook/sync/sync_account.h"

namespace zentalo::addressbook::sync {

// One Find of the Sync Account dialog (Zentalo's own sync) on a thread of
// its own, so that the dialog never waits for the network. When the finder
// answers, the thread posts `message` (wParam: the search's number) to the
// window, which takes the answer with Take. Cancel, or the object going
// away, sets the finder's cancel flag and drops the answer; the thread
// frees what it held when it ends. The finder must outlive every search
// started with it: its owner keeps it for the life of the program.
class AddressBookSearch {
 public:
  struct Answer {
    DavStatus status = DavStatus::kCancelled;
    std::vector<FoundAddressBook> found;
  };

  explicit AddressBookSearch(AddressBookFinder& finder) : finder_(finder) {}
  AddressBookSearch(const AddressBookSearch&) = delete;
  AddressBookSearch& operator=(const AddressBookSearch&) = delete;
  ~AddressBookSearch() { Cancel(); }

  // Starts a Find, cancelling the one before; the password's copy is wiped
  // once the finder returns. False when no thread could be started.
  bool Start(const std::string& server, const std::string& userName, const std::string& password, HWND window,
             UINT message);
  bool Running() const { return pending_ != nullptr; }
  // The answer once `number` names the running search and it has ended;
  // nothing for a late message of an earlier one.
  std::optional<Answer> Take(WPARAM number);
  void Cancel();

 private:
  struct Run;
  AddressBookFinder& finder_;
  std::shared_ptr<Run> pending_;
  std::uint32_t pendingNumber_ = 0;
  std::uint32_t lastNumber_ = 0;
};

}  // namespace zentalo::addressbook::sync
