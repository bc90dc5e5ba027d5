#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "addressbook/listctrl/settings_store.h"
#include "addressbook/sync/dav_discovery.h"
#include "addressbook/sync/dav_server.h"

// The CardDAV account the address book syncs with (Zentalo's own sync):
// everything but the password in the user's settings file, the password
// in the system's credential store, never in a file, a log line, a message
// or a command line.
namespace zentalo::addressbook::sync {

struct SyncAccount {
  std::string server;           // as the user typed it: a URL, a host or an e-mail address
  std::string userName;
  std::string addressBook;      // the chosen address book's URL; empty: none chosen
  std::string addressBookName;  // its display name, as the server gives it
  std::uint64_t intervalMinutes = 15;  // 0: no timed syncs

  bool present() const { return !addressBook.empty() && !userName.empty(); }
};

// The account in the settings file, section "Sync"; a file without one
// gives an account that is not present().
SyncAccount LoadSyncAccount(const SettingsStore& settings);
void SaveSyncAccount(SettingsStore& settings, const SyncAccount& account);
// Empties every key SaveSyncAccount writes.
void ForgetSyncAccount(SettingsStore& settings);

// The name the password is kept under in the credential store; it holds
// no secret.
std::string CredentialTarget(const SyncAccount& account);

// The credential store (the Windows Credential Manager, a generic
// credential per account).
class PasswordStore {
 public:
  virtual ~PasswordStore() = default;
  virtual bool Read(const std::string& target, std::string& password) const = 0;
  virtual bool Write(const std::string& target, const std::string& userName, const std::string& password) = 0;
  virtual void Remove(const std::string& target) = 0;
};

// Discovery of the address books an account reaches (RFC 6764), from the
// server text the user typed (FoundAddressBook: dav_discovery.h). Runs on
// a thread of its own.
class AddressBookFinder {
 public:
  virtual ~AddressBookFinder() = default;
  virtual DavStatus Find(const std::string& server, const std::string& userName, const std::string& password,
                         std::vector<FoundAddressBook>& found, const CancelFlag& cancel) = 0;
};

}  // namespace zentalo::addressbook::sync
