// The companion while keyrelay.dll refuses every hook: ten tries a second
// apart must not hold up its window. Under Wine with the real companion and
// the simulated softphone, sends LOGDATA through a whole round of tries and
// times each answer, then closes the companion in the middle of the next
// round, beside closing a companion that has nothing under way (under Wine
// the first tray icon taken away in a session costs about 2 s of its own;
// the companion at rest, closed first, pays it). Exits non-zero
// when an answer took over 1 s or closing took over 0.5 s more than the
// companion at rest.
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
using zentalo::testing::CompanionLogReader;

constexpr double kAnswerTargetMs = 1000;
constexpr double kCloseOverRestTargetMs = 500;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A companion of its own in a fresh folder, with a simulated telephone that
// is never plugged in.
class Companion {
 public:
  explicit Companion(const std::string& moreArguments) {
    ready_ = installation_.Start(moreArguments) && log().WaitForCount("ProgramStart") &&
             zentalo::testing::WaitUntilHiddenWindowAnswers(zentalo::FindCallStatusWindow());
  }
  bool ready() const { return ready_; }
  const CompanionLogReader& log() const { return installation_.log(); }
  // How long from asking it to close until its process has ended; negative
  // if it did not end.
  double TimedClose() {
    const Clock::time_point closing = Clock::now();
    return installation_.Close() ? MillisecondsSince(closing) : -1;
  }

 private:
  zentalo::testing::CompanionInstallation installation_;
  bool ready_ = false;
};

}  // namespace

int main() {
  // At rest: no softphone, so nothing to hook.
  double restMs = -1;
  {
    Companion atRest("");
    if (atRest.ready()) restMs = atRest.TimedClose();
  }

  zentalo::testing::SimulatedSoftphone softphone;
  if (restMs < 0 || !softphone.Start()) {
    std::printf("the companion at rest or the simulated softphone did not run\n");
    return 1;
  }
  Companion companion(" /failhook");
  if (!companion.ready()) {
    std::printf("the companion did not get ready\n");
    return 1;
  }

  // One round of tries takes about ten seconds; answer times through it.
  const CompanionLogReader& log = companion.log();
  std::vector<double> answers;
  const Clock::time_point roundStart = Clock::now();
  while (log.Count("Hretry") == 0 && Clock::now() - roundStart < std::chrono::seconds(60)) {
    const Clock::time_point sent = Clock::now();
    zentalo::SendCommand(zentalo::FindCallStatusWindow(), "LOGDATA hook tries " + std::to_string(answers.size()));
    answers.push_back(MillisecondsSince(sent));
    Sleep(100);
  }
  const bool roundEnded = log.Count("Hretry") == 1;

  // The next round starts on the next tick; close a few seconds into it.
  Sleep(3000);
  const double closeMs = companion.TimedClose();
  softphone.Quit();

  std::sort(answers.begin(), answers.end());
  const double slowest = answers.empty() ? 0 : answers.back();
  const double median = answers.empty() ? 0 : answers[answers.size() / 2];
  std::printf("%zu commands during a round of hook tries: median %.0f ms, slowest %.0f ms (target %.0f ms)\n",
              answers.size(), median, slowest, kAnswerTargetMs);
  std::printf("closing during the tries: %.0f ms, at rest %.0f ms (target at most %.0f ms more)\n", closeMs,
              restMs, kCloseOverRestTargetMs);
  const bool complete = roundEnded && closeMs >= 0 && !answers.empty();
  const bool ok = complete && slowest <= kAnswerTargetMs && closeMs - restMs <= kCloseOverRestTargetMs;
  std::printf("%s\n", ok ? "ok" : complete ? "TARGET MISSED" : "TRIES OR CLOSE DID NOT HAPPEN");
  return ok ? 0 : 1;
}
