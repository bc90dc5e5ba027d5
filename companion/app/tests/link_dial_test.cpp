#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companion/app/link_dial.h"

namespace zentalo::companion {
namespace {

TEST(ReadLinkSwitches, FirstSwitchAndItsLink) {
  struct Case {
    std::string commandLine;
    LinkSwitch command;
    std::string link;
  };
  const Case cases[] = {
      {"", LinkSwitch::kNone, ""},
      {"/simtelephone devices.txt", LinkSwitch::kNone, ""},
      {"/dial \"tel:+1-555-010-0100\"", LinkSwitch::kDial, "tel:+1-555-010-0100"},
      {"/DIAL \"callto://+44 20 7946 0000\"", LinkSwitch::kDial, "callto://+44 20 7946 0000"},
      {"/simtelephone \"C:\\a b\\devices.txt\" /dial 5550100", LinkSwitch::kDial, "5550100"},
      {"/dial", LinkSwitch::kDial, ""},
      {"/register", LinkSwitch::kRegister, ""},
      {"/Unregister", LinkSwitch::kUnregister, ""},
      {"/dial /register", LinkSwitch::kDial, "/register"},
  };
  for (const Case& c : cases) {
    const LinkRequest request = ReadLinkSwitches(c.commandLine);
    EXPECT_EQ(request.command, c.command) << c.commandLine;
    EXPECT_EQ(request.link, c.link) << c.commandLine;
  }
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
