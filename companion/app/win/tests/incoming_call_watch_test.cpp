// The incoming-call watch against a caller pop-up of this process: a tick
// whose wait is abandoned (the companion closing) ends there.
#include "companion/app/win/incoming_call_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window.h"

namespace zentalo::companion {
namespace {

// The softphone's caller pop-up as the search knows it: an untitled
// "QWidget" popup of 280 by 126 whose third child shows the number.
class CallPopup : public platform::MessageMapped<CallPopup> {
 public:
  static const platform::MessageMapEntry<CallPopup> kMessageMap[];
  bool Open(const char* number) {
    if (!Create("QWidget", "", WS_POPUP, 0, 0, 0, 280, 126)) return false;
    for (int i = 0; i < 3; ++i) {
      CreateWindowExA(0, "Static", number, WS_CHILD, 0, 0, 10, 10, hwnd(), nullptr, nullptr, nullptr);
    }
    return true;
  }
};
const platform::MessageMapEntry<CallPopup> CallPopup::kMessageMap[] = {{0, nullptr}};

class Recorder : public IncomingCallActions, public AddressBookActions {
 public:
  std::vector<std::string> trace;
  // Pauses answer false from this one on (-1: never).
  int abandonAt = -1;

  void LogEvent(const std::string& event) override { trace.push_back("log " + event); }
  bool Pause(unsigned milliseconds) override {
    trace.push_back("pause " + std::to_string(milliseconds));
    return abandonAt < 0 || pauses_++ < abandonAt;
  }
  void EndDialForIncomingCall() override { trace.push_back("end dial"); }
  void RecordIncomingCall(const std::string& number, const std::string& name) override {
    trace.push_back("record " + number + " '" + name + "'");
  }

  bool Running() override { return true; }
  void Start(const std::string&, StartShown) override {}
  void BringForward() override {}
  void Hide() override {}
  void Close() override {}
  void ShowRecentCalls() override {}
  std::string AskCallerName(const std::string& number) override {
    trace.push_back("ask " + number);
    return std::string();
  }

 private:
  int pauses_ = 0;
};

TEST(IncomingCallWatch, ATickWhoseWaitIsAbandonedDoesNothingMore) {
  CallPopup popup;
  ASSERT_TRUE(popup.Open("5550100"));
  const struct {
    const char* name;
    int abandonAt;
    std::vector<std::string> expected;
  } cases[] = {
      {"carried through", -1,
       {"end dial", "log IncomingCall", "pause 250", "log LookupCallerName", "ask 5550100", "record 5550100 ''"}},
      {"closed during the first wait", 0, {"end dial", "log IncomingCall", "pause 250"}},
  };
  for (const auto& c : cases) {
    CompanionState state;
    state.Update([](StateFields& fields) {
      fields.ready = true;
      fields.productId = 0x1234;
      fields.dialNumber = "5551234";
    });
    TrayIcon tray;
    Recorder companion;
    companion.abandonAt = c.abandonAt;
    IncomingCallWatch watch(state, tray, companion, std::string(), companion);
    watch.Tick(popup.hwnd());
    EXPECT_EQ(companion.trace, c.expected) << c.name;
    const StateFields fields = state.Snapshot();
    EXPECT_EQ(fields.incomingCall, 1u) << c.name;
    EXPECT_EQ(fields.dialNumber, "") << c.name;
  }
  popup.Destroy();
}

}  // namespace
}  // namespace zentalo::companion
