#pragma once

// The windows each program finds in the other by title and class. The
// companion, keyrelay (inside the softphone), the address book, the tests and
// the tools all look them up by these names, so each is written here once.
namespace zentalo::protocol {

// The system's dialog box class: the call status window's, and every
// message box's.
inline constexpr char kDialogWindowClass[] = "#32770";

// The companion's hidden main window, the receiver of every command.
inline constexpr char kCallStatusWindowClass[] = "#32770";
inline constexpr char kCallStatusWindowTitle[] = "ZentaloPlugin - Call Status";

// The address book's main window. Its message boxes carry the same title
// with the dialog class, so it is found by title and "not a dialog".
inline constexpr char kAddressBookWindowTitle[] = "Zentalo";
inline constexpr char kAddressBookWindowClass[] = "ZentaloMainFrame";
// The contact list's parent inside the main window.
inline constexpr char kAddressViewWindowClass[] = "ZentaloAddressView";
// Zentalo's own Recent Calls window, a top-level window of the address book.
inline constexpr char kRecentCallsWindowTitle[] = "Recent Calls";
inline constexpr char kRecentCallsWindowClass[] = "ZentaloRecentCalls";

}  // namespace zentalo::protocol
