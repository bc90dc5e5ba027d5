#pragma once

// What the dialing benchmarks share: a ready companion beside the simulated
// softphone, and the report of their runs' median against a target.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/win/command_channel.h"
#include "tests/support/companion_installation.h"
#include "tests/support/companion_log_reader.h"
#include "tests/support/simulated_softphone.h"
#include "tests/support/test_files.h"
#include "tests/support/wait.h"

namespace zentalo::bench {

// Keypad presses so far: the softphone's journal has a line for each.
inline std::size_t Presses(const std::string& journal) { return zentalo::testing::ReadLines(journal).size(); }

// Starts the softphone writing `journal`, then the companion with the
// telephone plugged in, and waits until a DIAL is taken. Prints why not and
// returns false when either did not get there.
inline bool StartReadyCompanion(zentalo::testing::SimulatedSoftphone& softphone,
                                zentalo::testing::CompanionInstallation& companion, const std::string& journal) {
  if (!softphone.Start(journal)) {
    std::printf("the simulated softphone did not start\n");
    return false;
  }
  const zentalo::testing::CompanionLogReader& log = companion.log();
  const bool ready = companion.Plug() && companion.Start() && log.WaitForCount("DeviceAdded") &&
                     zentalo::testing::WaitUntil([&] {
                       zentalo::SendCommand(zentalo::FindCallStatusWindow(), "DIAL");
                       return log.Count("DialNumber") > 0;
                     });
  if (!ready) std::printf("the companion did not get ready\n");
  return ready;
}

// Prints the median, fastest and slowest of `times` for `what` and the
// verdict; the benchmark's exit code (0 when every press came and the
// median met `targetMs`).
inline int ReportMedian(const char* what, std::vector<double> times, double targetMs, bool allPressed) {
  std::sort(times.begin(), times.end());
  const double median = times[times.size() / 2];
  std::printf("%s: median %.0f ms, fastest %.0f ms, slowest %.0f ms (target %.0f ms)\n", what, median,
              times.front(), times.back(), targetMs);
  const bool ok = allPressed && median <= targetMs;
  std::printf("%s\n", ok ? "ok" : allPressed ? "TARGET MISSED" : "PRESSES MISSING");
  return ok ? 0 : 1;
}

}  // namespace zentalo::bench
