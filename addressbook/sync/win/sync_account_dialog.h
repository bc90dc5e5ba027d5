#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "addressbook/sync/sync_account.h"
#include "addressbook/sync/win/address_book_search.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace zentalo::addressbook::sync {

// "Sync Account" (Zentalo's own sync): the CardDAV server, user name and
// password; Find lists the address books the account reaches and one is
// chosen. OK keeps the account in the settings and the password in the
// password store, never anywhere else; "Remove account" forgets both.
// A stored account opens with its server, user and address book and an
// empty password field, which keeps the stored password when left empty.
// A server text holding a user or password ("ann:pw@host") is refused.
class CSyncAccountDialog : public zentalo::platform::MessageMapped<CSyncAccountDialog, zentalo::platform::Dialog> {
 public:
  // Run's answers besides IDOK (saved) and IDCANCEL or 0 (nothing changed).
  static constexpr INT_PTR kRemoved = 100;
  // Posted by the search when Find has an answer.
  static constexpr UINT kFindAnswered = WM_APP + 1;

  CSyncAccountDialog(SettingsStore& settings, PasswordStore& passwords, AddressBookFinder& finder);

  INT_PTR Run(HWND owner);

  static const zentalo::platform::MessageMapEntry<CSyncAccountDialog> kMessageMap[];

 private:
  LRESULT OnInitDialog(WPARAM, LPARAM);
  LRESULT OnDestroy(WPARAM, LPARAM);
  LRESULT OnAccountEdited(WPARAM, LPARAM);
  LRESULT OnPasswordEdited(WPARAM, LPARAM);
  LRESULT OnBookChosen(WPARAM, LPARAM);
  LRESULT OnFind(WPARAM, LPARAM);
  LRESULT OnFindAnswered(WPARAM number, LPARAM);
  LRESULT OnOk(WPARAM, LPARAM);
  LRESULT OnCancel(WPARAM, LPARAM);
  LRESULT OnRemove(WPARAM, LPARAM);

  HWND Item(int id) const { return GetDlgItem(hwnd(), id); }
  std::string FieldText(int id) const;
  void SetStatus(const std::string& text);
  void ShowBooks(std::vector<FoundAddressBook> books, int selected);
  // Find and OK follow what is typed and chosen.
  void UpdateButtons();
  // A server typed with a user or password before its host is refused
  // (said in the status line, the caret put back in the server field):
  // nothing is sent with it and nothing kept.
  bool RefuseUserInfo();
  // The stored account's password, when the account typed is still the
  // stored one and the field was left empty.
  bool StoredPassword(std::string& password) const;

  SettingsStore& settings_;
  PasswordStore& passwords_;
  AddressBookSearch search_;
  SyncAccount stored_;
  std::vector<FoundAddressBook> books_;
  // WM_INITDIALOG fills the fields: their changes are not the user's.
  bool filling_ = false;
};

}  // namespace zentalo::addressbook::sync
