#pragma once

#include <string>

#include "common/no_copy.h"
#include "tests/support/child_process.h"

namespace zentalo::testing {

// The simulated softphone (softphone-sim.exe from the build folder) as tests
// and benchmarks run it: Start returns once it answers commands; Quit, and
// the destructor, ask it to quit and wait for it to end.
class SimulatedSoftphone : NoCopy {
 public:
  ~SimulatedSoftphone() { Quit(); }

  static std::string Path();
  // `journal`: the file that gets one line per keypad press; empty for none.
  bool Start(const std::string& journal = std::string());
  // True when it is not running afterwards.
  bool Quit();

 private:
  ChildProcess process_;
};

}  // namespace zentalo::testing
