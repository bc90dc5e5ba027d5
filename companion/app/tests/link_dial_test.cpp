#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companion/app/link_dial.h"

namespace zentalo::companion {
namespace {

TEST(NeedsConfirmation, ServiceCodesOnly) {
  struct Case {
    const char* number;
    bool asks;
  };
  const Case cases[] = {
      {"15550100100", false},
      {"5550100,12", false},
      {"*7219005550100", true},
      {"*675550100", true},
      {"#31#5550100", true},
      {"5550100,*9", true},
  };
  for (const Case& c : cases) EXPECT_EQ(NeedsConfirmation(c.number), c.asks) << c.number;
  EXPECT_NE(ConfirmationMessage("*7219005550100").find("\n    *7219005550100\n"), std::string::npos);
}

TEST(DialCommandFor, RefusesWhatDoesNotFit) {
  EXPECT_EQ(DialCommandFor("15550100100"), std::optional<std::string>("DIAL 15550100100"));
  EXPECT_TRUE(DialCommandFor(std::string(506, '5')).has_value());
  EXPECT_FALSE(DialCommandFor(std::string(507, '5')).has_value());
}

class Recorder : public LinkDialActions {
 public:
  bool ready = false;
  std::vector<std::string> calls;
  bool TelephoneReady() override { return ready; }
  void HandleDialCommand(const std::string& text) override { calls.push_back("dial " + text); }
  void ReportNotReady(const std::string& message) override { calls.push_back("report " + message); }
  void StartLookTimer(unsigned milliseconds) override { calls.push_back("timer " + std::to_string(milliseconds)); }
};

TEST(PendingLinkDial, DialsOnceReadyOrReportsAfterTheLimit) {
  using namespace std::chrono_literals;
  const PendingLinkDial::Clock::time_point start{};
  struct Case {
    std::chrono::milliseconds readyAfter;  // never: beyond the limit
    std::vector<std::string> last;
  };
  const Case cases[] = {
      {0ms, {"dial DIAL 15550100100"}},
      {59s, {"dial DIAL 15550100100"}},
      {61s, {"report " + NotReadyMessage("15550100100")}},
  };
  for (const Case& c : cases) {
    Recorder recorder;
    PendingLinkDial pending(recorder);
    pending.Begin("DIAL 15550100100", "15550100100", start);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"timer 100"});
    for (auto at = 0ms; pending.waiting(); at += 100ms) {
      recorder.ready = at >= c.readyAfter;
      recorder.calls.clear();
      pending.OnLookTimer(start + at);
    }
    EXPECT_EQ(recorder.calls, c.last) << c.readyAfter.count();
    pending.OnLookTimer(start + 100s);
    EXPECT_EQ(recorder.calls, c.last) << "nothing after the end";
  }
  EXPECT_NE(NotReadyMessage("5550100").find("60 seconds"), std::string::npos);
}

}  // namespace
}  // namespace zentalo::companion
