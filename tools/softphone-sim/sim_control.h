#pragma once

#include <windows.h>

#include <string>
#include <vector>

// How tests, scripts/demo and a second start of softphone-sim drive the
// running simulated softphone: a hidden top-level control window of its own
// class takes WM_COPYDATA blocks whose text is the command's fields joined
// by line feeds (for example "ring", "Ann Lee", "5550100"). The result of
// the message is 1 when the command was carried out, 0 otherwise.
namespace zentalo::sim {

inline constexpr char kControlWindowClass[] = "ZentaloSoftphoneSimControl";

// Commands (first field):
//   show                       bring the softphone window back on screen
//   relaunch                   what a second start does: the same as show,
//                              unless "offscreen stay" keeps it away
//   offscreen [stay]           move it off screen (top edge below 0); with
//                              "stay" a relaunch leaves it there until the
//                              next "show" (a softphone slow to come back)
//   ring <name> <number> [large]   show the incoming-call window (280x126,
//                              or 314x139 with "large"); an empty name
//                              shows the number alone
//   hangup                     the caller hangs up: the call window goes
//   key <code>                 post WM_HANDSET_KEY with <code> to the
//                              handset driver window, through the
//                              softphone's own queue
//   click <widget title>       post a left click to that child widget
//   quit                       end the softphone
std::string JoinFields(const std::vector<std::string>& fields);
std::vector<std::string> SplitFields(const std::string& text);

// The running instance's control window, or null.
HWND FindControlWindow();

// Sends a command and waits until it was carried out; false when no
// softphone-sim runs or it refused the command.
bool SendSimCommand(const std::vector<std::string>& fields);

}  // namespace zentalo::sim
