#pragma once

#include <cstddef>
#include <string>

#include "addressbook/sync/dav_server.h"
#include "addressbook/sync/sync_account.h"

// What the Sync Account dialog says (Zentalo's own sync), one line each,
// so that a screen reader reads the whole state from the status text.
namespace zentalo::addressbook::sync {

inline constexpr char kFindingText[] = "Finding address books...";
inline constexpr char kKeepPasswordNote[] = "Leave the password empty to keep the stored one.";
inline constexpr char kPasswordNeededText[] = "Enter the password";
inline constexpr char kPasswordNotStoredText[] = "The password could not be stored";
// A server typed as "ann:pw@host" or "https://ann@host/dav" (HasUserInfo).
inline constexpr char kUserInfoInServerText[] =
    "Type the user name and password in their own boxes, not in the server address";
inline constexpr char kRemoveQuestion[] =
    "Remove the sync account? The contacts stay here; the server and the stored password are forgotten.";

// How a Find ended: "2 address books found", "Server not reachable"...
// Empty for a Find that was cancelled.
std::string FindAnswerText(DavStatus status, std::size_t found);

// The name the address book list shows: the server's display name, or its
// URL when it has none.
std::string ShownName(const FoundAddressBook& book);

}  // namespace zentalo::addressbook::sync
