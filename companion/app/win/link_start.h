#pragma once

#include <optional>
#include <string>

#include "companion/app/link_dial.h"

// Zentalo's own: what a start with /dial, /register or /unregister does
// before, or instead of, running as the companion.
namespace zentalo::companion {

// A link read and ready to be handed on.
struct LinkDialRequest {
  std::string command;  // the DIAL command text
  std::string number;
};

enum class LinkStart { kRunCompanion, kEnd };

// /register and /unregister do their work and end (a message box only on
// failure). /dial reads its link: a refused one, or one whose command would
// not fit, shows why and ends; a good one fills `dial`. Without a switch
// nothing happens.
LinkStart BeginLinkSwitches(const LinkRequest& request, const std::string& companionPath,
                            std::optional<LinkDialRequest>* dial);

// A second start with a good link: hands DIAL to the running companion's
// call status window (waiting a few seconds for one still starting) and
// returns. A companion whose telephone is not ready is asked again until
// it takes the dial; after kLinkDialReadyLimit, or when no window answers,
// a message box says why.
void ForwardLinkDial(const LinkDialRequest& dial);

}  // namespace zentalo::companion
