#include "addressbook/sync/win/sync_commands.h"

#include <utility>

#include "addressbook/sync/listed_address_book_finder.h"
#include "addressbook/sync/win/sync_account_dialog.h"
#include "platform/environment.h"

namespace zentalo::addressbook::sync {

namespace {
constexpr char kTestAddressBooks[] = "ZENTALO_TEST_ADDRESS_BOOKS";
}  // namespace

SyncCommands::SyncCommands(AddressDoc& document, SettingsStore& settings, PasswordStore& passwords,
                           std::unique_ptr<AddressBookFinder> finder)
    : settings_(settings),
      passwords_(passwords),
      finder_(std::move(finder)),
      coordinator_(document, settings, passwords, servers_, uids_) {}

// A Find still running when the program ends has been told to stop by its
// dialog; the finder is left to it rather than freed under it.
SyncCommands::~SyncCommands() { (void)finder_.release(); }

void SyncCommands::Start(SyncCoordinator::Window window) { coordinator_.Start(std::move(window)); }

void SyncCommands::EditAccount(HWND owner) {
  CSyncAccountDialog dialog(settings_, passwords_, *finder_);
  const INT_PTR answer = dialog.Run(owner);
  if (answer == IDOK || answer == CSyncAccountDialog::kRemoved) coordinator_.AccountChanged();
}

void SyncCommands::SyncNow() { coordinator_.SyncNow(); }

std::unique_ptr<AddressBookFinder> MakeAddressBookFinder() {
  const std::string listed = zentalo::platform::EnvironmentVariable(kTestAddressBooks);
  if (!listed.empty()) return std::make_unique<ListedAddressBookFinder>(listed);
  return std::make_unique<HttpAddressBookFinder>();
}

}  // namespace zentalo::addressbook::sync
