#include "companion/bridge/incoming_call.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentalo::bridge {
namespace {

constexpr std::uint32_t kMin = 0x00020000, kSys = 0x00080000, kPopup = 0x80000000, kVisible = 0x10000000;

TEST(IncomingCallWindow, SizeTitleStylesAndClass) {
  struct Case {
    const char* title;
    const char* className;
    std::uint32_t style;
    int width;
    int height;
    bool match;
  };
  const Case cases[] = {
      {"", "QWidget", kPopup | kVisible, 280, 126, true},
      {"", "QWidget", kPopup, 314, 139, true},
      {"", "QWidgetPopup", kPopup, 280, 126, true},
      {"", "QWidget", kPopup, 280, 139, false},  // sizes do not mix
      {"", "QWidget", kPopup, 314, 126, false},
      {"", "QWidget", kPopup, 281, 126, false},
      {"", "QWidget", kPopup, 280, 125, false},
      {"Call", "QWidget", kPopup, 280, 126, false},
      {" ", "QWidget", kPopup, 280, 126, false},
      {"", "QWidget", 0, 280, 126, false},  // not a popup
      {"", "QWidget", kPopup | kMin, 280, 126, false},
      {"", "QWidget", kPopup | kSys, 280, 126, false},
      {"", "Qwidget", kPopup, 280, 126, false},
      {"", "Static", kPopup, 280, 126, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsIncomingCallWindow(c.title, c.className, c.style, c.width, c.height), c.match)
        << "'" << c.title << "' " << c.className << " " << std::hex << c.style << std::dec << " " << c.width << "x"
        << c.height;
  }
}

// Records every host call in order as one line each.
class RecordingHost : public IncomingCallHost {
 public:
  bool flag = false;
  std::vector<int> tops{10};  // successive CallWindowTop answers; the last repeats
  std::string third;
  std::string fourth;
  std::vector<std::string> trace;
  // Waits answer false from this one on, as when the companion closes
  // during it (-1: never).
  int abandonAt = -1;
  int waits = 0;

  bool CallFlag() override { return flag; }
  void EndCall() override {
    flag = false;
    trace.push_back("end");
  }
  void BeginCall() override {
    flag = true;
    trace.push_back("begin");
  }
  void StoreCaller(const Caller& caller) override { trace.push_back("caller " + caller.name + "/" + caller.number); }
  void Log(const std::string& event) override { trace.push_back("log " + event); }
  bool Wait(int ms) override {
    trace.push_back("wait " + std::to_string(ms));
    return abandonAt < 0 || waits++ < abandonAt;
  }
  int CallWindowTop() override {
    const int top = tops.front();
    if (tops.size() > 1) tops.erase(tops.begin());
    return top;
  }
  void ReadCallTexts(std::string& t, std::string& f) override {
    t = third;
    f = fourth;
  }
  void SendLookup(const std::string& number) override { trace.push_back("send " + number); }
};

using Trace = std::vector<std::string>;

TEST(IncomingCall, NumberWithoutNameIsLookedUpOncePerPopup) {
  RecordingHost host;
  host.third = "(555) 010-0100";
  DetectIncomingCall(true, host);
  EXPECT_EQ(host.trace, (Trace{"begin", "log IncomingCall", "wait 250", "caller /(555) 010-0100",
                               "log LookupCallerName", "send (555) 010-0100"}));
  // The same pop-up on later ticks: nothing more.
  host.trace.clear();
  for (int i = 0; i < 5; ++i) DetectIncomingCall(true, host);
  EXPECT_TRUE(host.trace.empty());
  // Gone: the call ends; the next pop-up is a new call.
  DetectIncomingCall(false, host);
  EXPECT_EQ(host.trace, Trace{"end"});
  host.trace.clear();
  DetectIncomingCall(true, host);
  EXPECT_EQ(host.trace.front(), "begin");
  EXPECT_EQ(host.trace.back(), "send (555) 010-0100");
}

TEST(IncomingCall, NameAndNumberAreRecordedAndNothingIsSent) {
  RecordingHost host;
  host.third = "Ann Lee";
  host.fourth = "5550100";
  DetectIncomingCall(true, host);
  EXPECT_EQ(host.trace, (Trace{"begin", "log IncomingCall", "wait 250", "caller Ann Lee/5550100"}));
}

TEST(IncomingCall, EmptyTextsSendNothing) {
  RecordingHost host;  // fewer than four children read as empty texts
  DetectIncomingCall(true, host);
  EXPECT_EQ(host.trace, (Trace{"begin", "log IncomingCall", "wait 250", "caller /"}));
}

TEST(IncomingCall, WaitsForThePopupToComeOnScreenAtMost21Times) {
  RecordingHost host;
  host.third = "5550100";
  host.tops = {-300, -300, -10, 0};
  DetectIncomingCall(true, host);
  EXPECT_EQ(host.trace, (Trace{"begin", "log IncomingCall", "wait 250", "wait 50", "log WaitForWindowToOpen",
                               "wait 50", "log WaitForWindowToOpen", "wait 50", "log WaitForWindowToOpen",
                               "caller /5550100", "log LookupCallerName", "send 5550100"}));

  RecordingHost never;
  never.third = "5550100";
  never.tops = {-1};
  DetectIncomingCall(true, never);
  Trace waits;
  for (const std::string& line : never.trace) {
    if (line == "wait 50" || line == "log WaitForWindowToOpen") waits.push_back(line);
  }
  EXPECT_EQ(waits.size(), 42u);
  EXPECT_EQ(never.trace.back(), "send 5550100");  // read and sent all the same
}

TEST(IncomingCall, ClosingDuringAWaitEndsTheTickThere) {
  const struct {
    const char* name;
    std::vector<int> tops;
    int abandonAt;
    Trace expected;
  } cases[] = {
      {"in the first 250 ms", {10}, 0, {"begin", "log IncomingCall", "wait 250"}},
      {"in a 50 ms step", {-300}, 1, {"begin", "log IncomingCall", "wait 250", "wait 50"}},
      {"in a later step", {-300}, 3,
       {"begin", "log IncomingCall", "wait 250", "wait 50", "log WaitForWindowToOpen", "wait 50",
        "log WaitForWindowToOpen", "wait 50"}},
  };
  for (const auto& c : cases) {
    RecordingHost host;
    host.third = "5550100";
    host.tops = c.tops;
    host.abandonAt = c.abandonAt;
    DetectIncomingCall(true, host);
    // Nothing read, stored, logged or sent after the abandoned wait.
    EXPECT_EQ(host.trace, c.expected) << c.name;
  }
}

TEST(IncomingCall, NoPopupEndsTheCallOnEveryTick) {
  RecordingHost host;
  DetectIncomingCall(false, host);
  DetectIncomingCall(false, host);
  EXPECT_EQ(host.trace, (Trace{"end", "end"}));
}

TEST(IncomingCall, CallerFromTheThirdAndFourthTexts) {
  EXPECT_EQ(CallerFromTexts("Ann", "555").name, "Ann");
  EXPECT_EQ(CallerFromTexts("Ann", "555").number, "555");
  EXPECT_EQ(CallerFromTexts("555", "").name, "");
  EXPECT_EQ(CallerFromTexts("555", "").number, "555");
  EXPECT_EQ(CallerFromTexts("", "555").name, "");
  EXPECT_EQ(CallerFromTexts("", "555").number, "555");
}

}  // namespace
}  // namespace zentalo::bridge
