#include "companion/app/win/this_start.h"

#include <string>

#include "platform/environment.h"

namespace zentalo::companion {
namespace {

StartSwitches Read() {
  return ReadStartSwitches(platform::ProcessCommandLine(), platform::EnvironmentVariable(kSimulationVariable));
}

}  // namespace

const StartSwitches& ThisStart() {
  static const StartSwitches switches = Read();
  return switches;
}

}  // namespace zentalo::companion
