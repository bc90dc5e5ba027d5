#pragma once

#include <string>

// The program-wide settings file "Zentalo.ini" beside the programs. It holds
// what a site may need to change without a new build; every key has a
// default, so a missing file or key changes nothing.
namespace zentalo::settings {

inline constexpr char kFileName[] = "Zentalo.ini";

// [Companion] UpdateServer: scheme, host and optional port of the update
// server, without a trailing slash; http:// and https:// both work.
inline constexpr char kCompanionSection[] = "Companion";
inline constexpr char kUpdateServerKey[] = "UpdateServer";
inline constexpr char kDefaultUpdateServer[] = "http://update.zentalo.example";

// [Companion] CallerNameBalloon: 1 shows the caller's name that the address
// book found as a balloon of the tray icon, 0 shows none.
inline constexpr char kCallerNameBalloonKey[] = "CallerNameBalloon";
inline constexpr int kDefaultCallerNameBalloon = 1;

// [AddressBook] CallerNamePort: the UDP port on 127.0.0.1 that receives the
// caller-name announcement.
inline constexpr char kAddressBookSection[] = "AddressBook";
inline constexpr char kCallerNamePortKey[] = "CallerNamePort";
inline constexpr int kDefaultCallerNamePort = 52017;

// [Phone] HomeCountry: the country of the line Zentalo dials through, as a
// two-letter region code ("US", "GB", "DE"). Numbers without a country
// are numbers of it; it says which prefixes dial another country and the
// home country's trunk prefix. Read by both programs; an unknown code is
// the default.
inline constexpr char kPhoneSection[] = "Phone";
inline constexpr char kHomeCountryKey[] = "HomeCountry";
inline constexpr char kDefaultHomeCountry[] = "US";

}  // namespace zentalo::settings
