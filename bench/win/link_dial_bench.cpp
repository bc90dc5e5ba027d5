// Zentalo's own telephone links, timed end to end under Wine: the real
// companion and keyrelay.dll with the simulated telephone and softphone
// running; from starting ZentaloPlugin.exe /dial "tel:+1-555-010-0100", as
// the shell does for a clicked link, to the first keypad press in the
// softphone's journal. Prints every run and the median; exits non-zero when
// the median misses 1 s.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/win/command_channel.h"
#include "tests/support/child_process.h"
#include "tests/support/companion_installation.h"
#include "tests/support/companion_log_reader.h"
#include "tests/support/simulated_softphone.h"
#include "tests/support/test_files.h"
#include "tests/support/wait.h"

namespace {

using Clock = std::chrono::steady_clock;
using zentalo::testing::ChildProcess;
using zentalo::testing::CompanionLogReader;
using zentalo::testing::ReadLines;
using zentalo::testing::TempFolder;
using zentalo::testing::WaitUntil;

constexpr int kRuns = 7;
constexpr double kTargetMs = 1000;
constexpr char kLink[] = "\"tel:+1-555-010-0100\"";
constexpr std::size_t kPresses = 11;

std::size_t Presses(const std::string& journal) { return ReadLines(journal).size(); }

}  // namespace

int main() {
  TempFolder folder;
  const std::string journal = folder.path() + "journal.txt";
  zentalo::testing::SimulatedSoftphone softphone;
  if (!softphone.Start(journal)) {
    std::printf("the simulated softphone did not start\n");
    return 1;
  }
  zentalo::testing::CompanionInstallation companion;
  const CompanionLogReader& log = companion.log();
  const bool ready = companion.Plug() && companion.Start() && log.WaitForCount("DeviceAdded") && WaitUntil([&] {
                       zentalo::SendCommand(zentalo::FindCallStatusWindow(), "DIAL");
                       return log.Count("DialNumber") > 0;
                     });
  if (!ready) {
    std::printf("the companion did not get ready\n");
    return 1;
  }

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

  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  std::printf("/dial with a running companion to the first keypad press: median %.0f ms, fastest %.0f ms, "
              "slowest %.0f ms (target %.0f ms)\n",
              median, sorted.front(), sorted.back(), kTargetMs);
  const bool ok = allPressed && median <= kTargetMs;
  std::printf("%s\n", ok ? "ok" : allPressed ? "TARGET MISSED" : "PRESSES MISSING");
  return ok ? 0 : 1;
}
