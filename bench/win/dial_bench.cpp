// Ten digits dialed end to end under Wine: the real companion and
// keyrelay.dll with the simulated telephone and softphone; from sending
// DIAL to the tenth keypad press in the softphone's journal. Prints every
// run and the median; exits non-zero when the median misses 250 ms.
#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/win/dial_rig.h"

namespace {

using Clock = std::chrono::steady_clock;
using zentalo::bench::Presses;

constexpr int kRuns = 7;
constexpr double kTargetMs = 250;
constexpr char kNumber[] = "5550100199";

}  // namespace

int main() {
  zentalo::testing::TempFolder folder;
  const std::string journal = folder.path() + "journal.txt";
  zentalo::testing::SimulatedSoftphone softphone;
  zentalo::testing::CompanionInstallation companion;
  if (!zentalo::bench::StartReadyCompanion(softphone, companion, journal)) return 1;

  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    const std::size_t before = Presses(journal);
    const Clock::time_point sent = Clock::now();
    zentalo::SendCommand(zentalo::FindCallStatusWindow(), std::string("DIAL ") + kNumber);
    while (Presses(journal) < before + 10 && Clock::now() - sent < std::chrono::seconds(5)) Sleep(1);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
    std::printf("run %d: %.0f ms\n", run + 1, times.back());
  }
  const bool allPressed = Presses(journal) == static_cast<std::size_t>(kRuns) * 10;

  companion.Close();
  softphone.Quit();
  return zentalo::bench::ReportMedian("ten digits from DIAL to the tenth press", times, kTargetMs, allPressed);
}
