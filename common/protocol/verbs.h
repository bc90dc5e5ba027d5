#pragma once

// The verbs of the command channel. Compared exactly and with case.
namespace zentalo::protocol::verb {

// From the address book to the companion.
inline constexpr char kLogData[] = "LOGDATA";
inline constexpr char kDial[] = "DIAL";
inline constexpr char kEmail[] = "EMAIL";
inline constexpr char kOpenUrl[] = "OPENURL";

// From keyrelay (inside the softphone) to the companion.
inline constexpr char kFilePath[] = "FILEPATH";
inline constexpr char kStopDialing[] = "STOPDIALING";
inline constexpr char kOpenContacts[] = "OPENCONTACTS";

// From the companion to the address book.
inline constexpr char kClose[] = "CLOSE";
inline constexpr char kLookupCallerName[] = "LOOKUPCALLERNAME";
// Zentalo's own: show the Recent Calls window (the tray menu, a click on
// the caller balloon).
inline constexpr char kShowRecentCalls[] = "SHOWRECENTCALLS";

}  // namespace zentalo::protocol::verb
