#pragma once

#include "resources/zentalo_resource.h"

// The address book's controls that the tools and tests drive from outside,
// as a screen reader or a user would. Their numbers live in the resource
// header (the .rc files need them as macros); these are the names outside
// code uses.
namespace zentalo::protocol {

inline constexpr int kToolbarId = ID_TOOLBAR;
// The status bar; its first pane is its window text.
inline constexpr int kStatusBarId = ID_STATUS_BAR;
// The quick-dial search box, a combo box placed on the toolbar.
inline constexpr int kSearchBoxId = ID_SEARCH_BOX;
// Its edit field is the combo box's own: platform::ComboBox::EditWindow.
inline constexpr int kContactListId = ID_CONTACT_LIST;
// Zentalo's own Recent Calls window: its list and buttons, and the File
// menu command that shows it.
inline constexpr int kRecentCallsCommandId = ID_RECENT_CALLS;
inline constexpr int kRecentCallsListId = IDC_RECENT_CALLS_LIST;
inline constexpr int kAddToContactsButtonId = IDC_ADD_TO_CONTACTS;
inline constexpr int kClearCallsButtonId = IDC_CLEAR_CALLS;
// Zentalo's own: the filter over the contact list, an edit field of the
// main window.
inline constexpr int kFilterBoxId = ID_CONTACT_FILTER;
// Zentalo's own sync: the File menu's commands and the Sync Account
// dialog's controls (OK and Cancel are IDOK and IDCANCEL).
inline constexpr int kSyncAccountCommandId = ID_SYNC_ACCOUNT;
inline constexpr int kSyncNowCommandId = ID_SYNC_NOW;
inline constexpr char kSyncAccountDialogTitle[] = "Sync Account";
inline constexpr int kSyncServerId = IDC_SYNC_SERVER;
inline constexpr int kSyncUserNameId = IDC_SYNC_USER_NAME;
inline constexpr int kSyncPasswordId = IDC_SYNC_PASSWORD;
// "Leave the password empty to keep the stored one", for a stored account.
inline constexpr int kSyncPasswordNoteId = IDC_SYNC_PASSWORD_NOTE;
inline constexpr int kSyncFindButtonId = IDC_SYNC_FIND;
// A drop-down list of the address books Find found, by name.
inline constexpr int kSyncAddressBookId = IDC_SYNC_ADDRESS_BOOK;
// What Find is doing or found, as a line of text.
inline constexpr int kSyncStatusId = IDC_SYNC_STATUS;
inline constexpr int kSyncRemoveButtonId = IDC_SYNC_REMOVE;

}  // namespace zentalo::protocol
