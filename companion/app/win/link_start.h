#pragma once

#include <optional>
#include <string>

#include "companion/app/link_request.h"

// Zentalo's own: what a start with /dial, /register or /unregister does
// before, or instead of, running as the companion.
namespace zentalo::companion {

// DecideLinkStart with the registry and real message boxes.
LinkStart BeginLinkSwitches(const StartSwitches& switches, const std::string& companionPath,
                            std::optional<LinkDialRequest>* dial);

// A second start with a good link: hands DIAL to the running companion's
// call status window (waiting a few seconds for one still starting) and
// returns. A companion whose telephone is not ready is asked again until
// it takes the dial; after kLinkDialReadyLimit, or when no window answers,
// a message box says why.
void ForwardLinkDial(const LinkDialRequest& dial);

}  // namespace zentalo::companion
