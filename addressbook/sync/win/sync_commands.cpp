#include "addressbook/sync/win/sync_commands.h"

#include <utility>

#include "addressbook/sync/listed_address_book_finder.h"
#include "addressbook/sync/win/sync_account_dialog.h"
#include "platform/environment.h"

namespace zentalo::addressbook::sync {

SyncCommands::SyncCommands(SettingsStore& settings, PasswordStore& passwords,
                           std::unique_ptr<AddressBookFinder> finder)
    : settings_(settings), passwords_(passwords), finder_(std::move(finder)) {}

// A Find still running when the program ends has been told to stop by its
// dialog; the finder is left to it rather than freed under it.
SyncCommands::~SyncCommands() { (void)finder_.release(); }

void SyncCommands::EditAccount(HWND owner) {
  CSyncAccountDialog dialog(settings_, passwords_, *finder_);
  dialog.Run(owner);
}

void SyncCommands::SyncNow() {
  // For the sync coordinator: start a sync of the stored account here.
}

std::unique_ptr<AddressBookFinder> MakeAddressBookFinder() {
  // Test only: end-to-end tests list the address books the stand-in finds.
  return std::make_unique<ListedAddressBookFinder>(zentalo::platform::EnvironmentVariable("ZENTALO_TEST_ADDRESS_BOOKS"));
}

}  // namespace zentalo::addressbook::sync
