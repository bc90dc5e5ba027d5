// Zentalo's own telephone links, timed end to end under Wine: the real
// companion and keyrelay.dll with the simulated telephone and softphone
// running; from starting ZentaloPlugin.exe /dial "tel:+1-555-010-0100", as
// the shell does for a clicked link, to the first keypad press in the
// softphone's journal. Prints every run and the median; exits non-zero when
// the median misses 1 s.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/win/dial_rig.h"
#include "tests/support/child_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using zentalo::bench::Presses;
using zentalo::testing::ChildProcess;
using zentalo::testing::WaitUntil;

constexpr int kRuns = 7;
constexpr double kTargetMs = 1000;
constexpr char kLink[] = "\"tel:+1-555-010-0100\"";
constexpr std::size_t kPresses = 11;

}  // namespace

int main() {
  zentalo::testing::TempFolder folder;
  const std::string journal = folder.path() + "journal.txt";
  zentalo::testing::SimulatedSoftphone softphone;
  zentalo::testing::CompanionInstallation companion;
  if (!zentalo::bench::StartReadyCompanion(softphone, companion, journal)) return 1;

  std::vector<double> times;
  bool allPressed = true;
  for (int run = 0; run < kRuns; ++run) {
    const std::size_t before = Presses(journal);
    ChildProcess dial;
    const Clock::time_point started = Clock::now();
    if (!dial.Start(companion.File("ZentaloPlugin.exe"), std::string("/dial ") + kLink)) {
      std::printf("ZentaloPlugin.exe /dial did not start\n");
      return 1;
    }
    while (Presses(journal) == before && Clock::now() - started < std::chrono::seconds(10)) Sleep(1);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    std::printf("run %d: %.0f ms\n", run + 1, times.back());
    // The whole number, and the /dial start gone, before the next run.
    allPressed = WaitUntil([&] { return Presses(journal) >= before + kPresses; }) && dial.WaitForExit(10000) &&
                 allPressed;
  }

  companion.Close();
  softphone.Quit();
  return zentalo::bench::ReportMedian("/dial with a running companion to the first keypad press", times, kTargetMs,
                                      allPressed);
}
