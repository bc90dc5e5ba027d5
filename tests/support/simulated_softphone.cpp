#include "tests/support/simulated_softphone.h"

#include "tests/support/test_files.h"
#include "tests/support/wait.h"
#include "tools/softphone-sim/sim_control.h"

namespace zentalo::testing {

std::string SimulatedSoftphone::Path() { return BinaryFolder() + "softphone-sim.exe"; }

bool SimulatedSoftphone::Start(const std::string& journal) {
  const std::string arguments = journal.empty() ? std::string() : "--journal \"" + journal + "\"";
  return process_.Start(Path(), arguments) && WaitUntil([] { return sim::FindControlWindow() != nullptr; });
}

bool SimulatedSoftphone::Quit() {
  if (!process_.IsRunning()) return true;
  sim::SendSimCommand({"quit"});
  return process_.WaitForExit(10000);
}

}  // namespace zentalo::testing
