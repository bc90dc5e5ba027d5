// Ten digits dialed end to end under Wine: the real companion and
// keyrelay.dll with the simulated telephone and softphone; from sending
// DIAL to the tenth keypad press in the softphone's journal. Prints every
// run and the median; exits non-zero when the median misses 250 ms.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/win/command_channel.h"
#include "tests/support/companion_installation.h"
#include "tests/support/companion_log_reader.h"
#include "tests/support/simulated_softphone.h"
#include "tests/support/test_files.h"
#include "tests/support/wait.h"

namespace {

using Clock = std::chrono::steady_clock;
using zentalo::testing::BinaryFolder;
using zentalo::testing::CompanionLogReader;
using zentalo::testing::ReadLines;
using zentalo::testing::TempFolder;
using zentalo::testing::WaitUntil;

constexpr int kRuns = 7;
constexpr double kTargetMs = 250;
constexpr char kNumber[] = "5550100199";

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
  for (int run = 0; run < kRuns; ++run) {
    const std::size_t before = Presses(journal);
    const Clock::time_point sent = Clock::now();
    zentalo::SendCommand(zentalo::FindCallStatusWindow(), std::string("DIAL ") + kNumber);
    while (Presses(journal) < before + 10 && Clock::now() - sent < std::chrono::seconds(5)) Sleep(1);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
    std::printf("run %d: %.0f ms\n", run + 1, times.back());
  }
  const std::vector<std::string> lines = ReadLines(journal);
  const bool allPressed = lines.size() == static_cast<std::size_t>(kRuns) * 10;

  companion.Close();
  softphone.Quit();

  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  std::printf("ten digits from DIAL to the tenth press: median %.0f ms, fastest %.0f ms, slowest %.0f ms "
              "(target %.0f ms)\n",
              median, sorted.front(), sorted.back(), kTargetMs);
  const bool ok = allPressed && median <= kTargetMs;
  std::printf("%s\n", ok ? "ok" : allPressed ? "TARGET MISSED" : "PRESSES MISSING");
  return ok ? 0 : 1;
}
