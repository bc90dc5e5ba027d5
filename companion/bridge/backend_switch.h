#pragma once

#include <string>
#include <string_view>

namespace zentalo::bridge {

// The companion's command-line switch that replaces the real telephone
// backend by the simulated one: /simtelephone followed by the device file's
// path (in double quotes when it holds blanks).
inline constexpr char kSimulatedTelephoneSwitch[] = "/simtelephone";

// The device file named by the switch; empty when the switch is absent.
std::string SimulatedTelephoneFile(std::string_view commandLine);

}  // namespace zentalo::bridge
