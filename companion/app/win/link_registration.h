#pragma once

#include <string>

// Zentalo's own: the companion as the user's handler of tel: and callto:
// links, registered under HKEY_CURRENT_USER only (no administrator), with
// the capabilities that let Windows 10 and 11 offer it under Settings >
// Default apps. The installer writes the same keys (installer/zentalo.wxs).
namespace zentalo::companion {

inline constexpr const char* kLinkSchemes[] = {"tel", "callto"};
// Under HKEY_CURRENT_USER.
inline constexpr char kClassesKey[] = "Software\\Classes\\";
inline constexpr char kLinkProgId[] = "Zentalo.PhoneLink";
inline constexpr char kCapabilitiesKey[] = "Software\\Zentalo\\Capabilities";
inline constexpr char kRegisteredApplicationsKey[] = "Software\\RegisteredApplications";
inline constexpr char kRegisteredApplicationName[] = "Zentalo";

// What the shell runs for a link: the link arrives as one quoted argument.
std::string LinkOpenCommand(const std::string& companionPath);

// Writes Zentalo's ProgID, its capabilities and their registration, and
// the tel: and callto: keys where no other program handles the scheme
// (link_claim.h); false when a key it meant to write could not be written.
bool RegisterLinks(const std::string& companionPath);
// Removes what RegisterLinks wrote. A tel: or callto: key whose command is
// another program's is left alone. False when a key of ours stays.
bool UnregisterLinks();

}  // namespace zentalo::companion
