// Measures, with the real programs under Wine, the time from the caller
// pop-up appearing in the simulated softphone to the caller-name datagram
// arriving on the loopback port. Not a test: it prints the figures.
//   incoming_call_latency.exe [rings]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/win/command_channel.h"
#include "tests/e2e/incoming/incoming_call_rig.h"
#include "tests/support/companion_log_reader.h"
#include "tests/support/wait.h"

using namespace zentalo::testing;

int main(int argc, char** argv) {
  const int rings = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  Person caller;
  caller.Set(Person::FirstName, "John");
  caller.Set(Person::LastName, "Smith");
  caller.Set(Person::WorkPhone, "1-555-010-0100");
  IncomingCallRig rig({caller}, /*balloon=*/true);
  if (!rig.Start() || !rig.Plug()) {
    std::fprintf(stderr, "the system did not come up\n");
    return 1;
  }
  std::vector<double> times;
  for (int i = 0; i < rings; ++i) {
    IncomingCallRig::HangUp();
    if (!WaitUntil([] { return FieldOf(IncomingCallRig::ProbeState(), "ct") == "0"; })) break;
    rig.receiver().Drain();
    const auto start = std::chrono::steady_clock::now();
    if (!IncomingCallRig::Ring("", "(555) 010-0100")) break;
    std::string datagram;
    if (!rig.receiver().Receive(datagram, 5000)) {
      std::fprintf(stderr, "ring %d: no datagram\n", i + 1);
      return 1;
    }
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  IncomingCallRig::HangUp();
  if (times.empty()) return 1;
  std::sort(times.begin(), times.end());
  std::printf("pop-up to datagram over %zu rings: min %.0f ms, median %.0f ms, max %.0f ms (target 400 ms)\n",
              times.size(), times.front(), times[times.size() / 2], times.back());
  return times.back() <= 400.0 ? 0 : 2;
}
