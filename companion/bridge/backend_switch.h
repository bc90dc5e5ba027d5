#pragma once

#include <string>
#include <string_view>
#include <vector>

// The companion's command-line switches that put test doubles in place of
// what the companion drives: the telephone and the hook installation.
namespace zentalo::bridge {

// Replaces the real telephone backend by the simulated one: /simtelephone
// followed by the device file's path (in double quotes when it holds blanks).
inline constexpr char kSimulatedTelephoneSwitch[] = "/simtelephone";

// Makes every hook installation fail, as a softphone that refuses the hook
// would, so that tests can watch the retries.
inline constexpr char kFailingHookSwitch[] = "/failhook";

// The words of a command line: split at blanks and tabs, a double-quoted
// stretch (its quotes dropped) staying inside its word.
std::vector<std::string> CommandLineWords(std::string_view commandLine);

// The device file named by the switch; empty when the switch is absent.
std::string SimulatedTelephoneFile(std::string_view commandLine);

// True when the command line holds /failhook as a word of its own.
bool HookAlwaysFails(std::string_view commandLine);

}  // namespace zentalo::bridge
