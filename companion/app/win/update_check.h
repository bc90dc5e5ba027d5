#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace zentalo::companion {

inline constexpr char kUpdateWarning[] =
    "Unable to contact update server. Please check your Internet connection and your "
    "firewall/proxy settings and try again.";

// Asks the update server (the program-wide setting, or its default) about
// this release and shows its answer, or the warning, in a message box owned
// by `owner`. Logs "UpdateRequest", and "ServerConnProblem" on failure.
void RunUpdateCheck(HWND owner, const std::string& programFolder,
                    const std::function<void(const std::string&)>& logEvent);

}  // namespace zentalo::companion
