#pragma once

#include <optional>
#include <string>

namespace zentalo::companion {

// One GET of `url` through the system's preconfigured internet access (its
// proxy settings), under the client name "ZentaloPlugin". Returns the first
// line of the body, or nothing when no response came. Connecting, sending
// and receiving are each bounded by `timeoutMs`, so an unreachable server
// cannot hold the caller for minutes.
std::optional<std::string> FetchFirstLine(const std::string& url, unsigned long timeoutMs);

}  // namespace zentalo::companion
