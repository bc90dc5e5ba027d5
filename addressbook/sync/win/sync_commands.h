#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "addressbook/store/address_doc.h"
#include "addressbook/sync/sync_account.h"
#include "addressbook/sync/win/http_sync_services.h"
#include "addressbook/sync/win/sync_coordinator.h"
#include "common/no_copy.h"

namespace zentalo::addressbook::sync {

// Zentalo's own sync as the main window sees it: the File menu's commands,
// and the sync's messages and timer, which the window routes here. Owns
// the finder Sync Account's Find asks, for the life of the program, so
// that a Find still running after its dialog closed never outlives it, and
// the coordinator that runs the syncs.
class SyncCommands : NoCopy {
 public:
  SyncCommands(AddressDoc& document, SettingsStore& settings, PasswordStore& passwords,
               std::unique_ptr<AddressBookFinder> finder);
  ~SyncCommands();

  // Once the document is open and the window exists: a stored account
  // starts syncing.
  void Start(SyncCoordinator::Window window);
  // Sync Account...: the dialog, modal over `owner`.
  void EditAccount(HWND owner);
  // Sync Now (F5).
  void SyncNow();

  // The window's routing.
  bool OnTimer(UINT_PTR id) { return coordinator_.OnTimer(id); }
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return coordinator_.OnMessage(message, wParam, lParam);
  }
  // File > Open is about to replace the document: a sync under way is
  // stopped and what it did dropped.
  void DocumentReplacing() { coordinator_.DocumentReplacing(); }
  // Before the document's last save: a sync under way stops and what it
  // finished is kept.
  void End() { coordinator_.End(); }

 private:
  SettingsStore& settings_;
  PasswordStore& passwords_;
  std::unique_ptr<AddressBookFinder> finder_;
  HttpDavServerFactory servers_;
  SystemUidSource uids_;
  SyncCoordinator coordinator_;
};

// Discovery over the network; a listed stand-in instead when the test-only
// ZENTALO_TEST_ADDRESS_BOOKS ("name=url;name=url") is set, so that
// end-to-end tests of the dialog need no server.
std::unique_ptr<AddressBookFinder> MakeAddressBookFinder();

}  // namespace zentalo::addressbook::sync
