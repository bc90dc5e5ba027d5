#pragma once

#include <memory>
#include <string>
#include <vector>

#include "addressbook/sync/password_scope.h"
#include "addressbook/sync/sync_account.h"
#include "addressbook/sync/win/sync_coordinator.h"

// The sync's (Zentalo's own) real network: address books over WinHTTP with
// XmlLite reading the answers, for the coordinator and the account dialog.
namespace zentalo::addressbook::sync {

// Every sync a new connection; the hosts that asked for the password are
// remembered for the factory's life (the program's), so that only a run's
// first request to the address book's host goes without the password and
// is answered 401 (password_scope.h), and a sync with nothing changed stays
// one request.
class HttpDavServerFactory : public DavServerFactory {
 public:
  std::unique_ptr<DavServer> Open(const SyncAccount& account, const std::string& password,
                                  const CancelFlag& cancel) override;

 private:
  ChallengeMemory challenges_;
};

class HttpAddressBookFinder : public AddressBookFinder {
 public:
  DavStatus Find(const std::string& server, const std::string& userName, const std::string& password,
                 std::vector<FoundAddressBook>& found, const CancelFlag& cancel) override;
};

}  // namespace zentalo::addressbook::sync
