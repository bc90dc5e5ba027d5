#pragma once

#include <windows.h>

#include <memory>

#include "addressbook/sync/sync_account.h"
#include "common/no_copy.h"

namespace zentalo::addressbook::sync {

// The File menu's sync commands (Zentalo's own sync), for the main window
// to route to. Owns the finder Sync Account's Find asks, for the life of
// the program, so that a Find still running after its dialog closed never
// outlives it; swapping discovery means handing another finder here.
class SyncCommands : NoCopy {
 public:
  SyncCommands(SettingsStore& settings, PasswordStore& passwords, std::unique_ptr<AddressBookFinder> finder);
  ~SyncCommands();

  // Sync Account...: the dialog, modal over `owner`.
  void EditAccount(HWND owner);
  // Sync Now (F5). The sync coordinator starts a sync here; until it is
  // plugged in the command does nothing.
  void SyncNow();

 private:
  SettingsStore& settings_;
  PasswordStore& passwords_;
  std::unique_ptr<AddressBookFinder> finder_;
};

// The finder until discovery over the network is plugged in: the stand-in
// that lists ZENTALO_TEST_ADDRESS_BOOKS ("name=url;name=url"), set only by
// tests, and otherwise answers "Server not reachable".
std::unique_ptr<AddressBookFinder> MakeAddressBookFinder();

}  // namespace zentalo::addressbook::sync
