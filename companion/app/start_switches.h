#pragma once

#include <string>
#include <string_view>

// What ZentaloPlugin.exe makes of its command line and of the one variable
// of its environment that it reads. The shell starts it for a clicked link
// as "<folder>\ZentaloPlugin.exe" /dial "%1", pasting the link in raw, and
// some programs hand over links holding double quotes; so nothing after
// /dial is ever taken for a switch.
namespace zentalo::companion {

inline constexpr char kDialSwitch[] = "/dial";
inline constexpr char kRegisterSwitch[] = "/register";
inline constexpr char kUnregisterSwitch[] = "/unregister";

// Replaces the real telephone backend by the simulated one: /simtelephone
// followed by the device file's path (in double quotes when it holds blanks).
inline constexpr char kSimulatedTelephoneSwitch[] = "/simtelephone";
// Makes every hook installation fail, as a softphone that refuses the hook
// would, so that tests can watch the retries.
inline constexpr char kFailingHookSwitch[] = "/failhook";

// The two stand-ins above are for the tests and the demo: they count only
// when this variable is "1" as well, so a shipped companion started any
// other way never reads a device file named on its command line.
inline constexpr char kSimulationVariable[] = "ZENTALO_SIMULATION";

enum class LinkSwitch { kNone, kDial, kRegister, kUnregister };

struct StartSwitches {
  LinkSwitch command = LinkSwitch::kNone;
  // /dial: the rest of the command line (empty when there is none).
  std::string link;
  // The device file of the simulated telephone; empty for the real backend.
  std::string simulatedTelephoneFile;
  bool hookAlwaysFails = false;
};

// Reads the words of `commandLine` (split at blanks and tabs, a
// double-quoted stretch, its quotes dropped, staying inside its word) up to
// the first of /dial, /register and /unregister, compared without regard to
// case. /dial takes everything after it as the link, its blanks trimmed and
// one pair of double quotes around the whole of it dropped: quotes inside
// stay in the link (which is then refused). /simtelephone and /failhook,
// compared with case, count only before that first link switch and only
// when `simulationVariable` is exactly "1"; /simtelephone takes the next
// word as its file either way, and the first /simtelephone wins.
StartSwitches ReadStartSwitches(std::string_view commandLine, std::string_view simulationVariable);

}  // namespace zentalo::companion
