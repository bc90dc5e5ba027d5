#pragma once

#include <string>
#include <vector>

#include "addressbook/sync/sync_account.h"

// A stand-in for discovery (Zentalo's own sync) until the finder that asks
// the server is plugged in: it answers from a list given to it.
namespace zentalo::addressbook::sync {

// `list` is "name=url;name=url" (a name may be empty; an entry without a
// URL is skipped). An empty list answers "not reachable", as a machine
// without a server would; any other finds the listed address books for
// any server, user and password.
class ListedAddressBookFinder : public AddressBookFinder {
 public:
  explicit ListedAddressBookFinder(std::string list) : list_(std::move(list)) {}

  DavStatus Find(const std::string& server, const std::string& userName, const std::string& password,
                 std::vector<FoundAddressBook>& found, const CancelFlag& cancel) override;

 private:
  std::string list_;
};

// The entries of such a list, in order.
std::vector<FoundAddressBook> ParseAddressBookList(const std::string& list);

}  // namespace zentalo::addressbook::sync
