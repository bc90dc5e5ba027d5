#pragma once

#include <string_view>

// Zentalo's own: whose tel: and callto: links are. Zentalo takes a scheme
// only when no other program handles it, and gives back only what is its
// own, so that a handler the user chose before (a softphone, Skype, Teams)
// is never overwritten or deleted. Where another program has the scheme,
// Windows 10 and 11 still offer Zentalo under Default apps through its
// registered capabilities, and the user chooses.
namespace zentalo::companion {

// True when a scheme's open command starts Zentalo's companion (from any
// folder: an earlier install elsewhere is Zentalo's too).
bool IsZentaloLinkCommand(std::string_view command);

// True when Zentalo may write the scheme's handler: it has no open command
// yet (missing or empty), or the command is Zentalo's.
bool MayClaimLinkScheme(std::string_view currentCommand);

}  // namespace zentalo::companion
