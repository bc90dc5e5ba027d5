#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companion/app/address_book_launch.h"
#include "companion/app/command_handler.h"

namespace zentalo::companion {
namespace {

TEST(InterpretCommand, GateVerbsAndArguments) {
  struct Case {
    std::string text;
    bool ready;
    CommandKind kind;
    std::string argument;
  };
  const Case cases[] = {
      {"DIAL 1 2 3", true, CommandKind::kDial, "123"},
      {"DIAL", true, CommandKind::kDial, ""},
      {"DIAL (555) 010-0100", true, CommandKind::kDial, "(555)010-0100"},
      {"DIAL 1 2 3", false, CommandKind::kNone, ""},
      {"dial 123", true, CommandKind::kNone, ""},
      {"DIALX 123", true, CommandKind::kNone, ""},
      {"EMAIL mailto:a@b.example", true, CommandKind::kEmail, "mailto:a@b.example"},
      {"EMAIL mailto:a@b.example", false, CommandKind::kNone, ""},
      {"OPENURL http://x.example/a b", true, CommandKind::kOpenUrl, "http://x.example/a b"},
      {"OPENURL http://x.example", false, CommandKind::kNone, ""},
      {"OPENCONTACTS", true, CommandKind::kOpenContacts, ""},
      {"OPENCONTACTS", false, CommandKind::kNone, ""},
      {"STOPDIALING", true, CommandKind::kStopDialing, ""},
      {"STOPDIALING", false, CommandKind::kNone, ""},
      {"LOGDATA CallerNameNotFound", false, CommandKind::kLogData, "CallerNameNotFound"},
      {"LOGDATA LOGDATA x LOGDATA y", true, CommandKind::kLogData, "x y"},
      {"LOGDATA", false, CommandKind::kLogData, "LOGDATA"},  // no "LOGDATA " to remove
      {"FILEPATH C:\\Program Files\\mj.exe", false, CommandKind::kFilePath,
       "C:\\Program Files\\mj.exe"},
      {"  LOGDATA\tx", true, CommandKind::kLogData, "  LOGDATA\tx"},  // white space splits
      {"", true, CommandKind::kNone, ""},
      {"   ", true, CommandKind::kNone, ""},
      {"CLOSE", true, CommandKind::kNone, ""},
      {std::string(300, 'D'), true, CommandKind::kNone, ""},           // over-long verb
      {"LOGDATA " + std::string(300, 'w'), false, CommandKind::kLogData, std::string(300, 'w')},
  };
  for (const Case& c : cases) {
    const Command command = InterpretCommand(c.text, c.ready);
    EXPECT_EQ(command.kind, c.kind) << c.text << (c.ready ? " (ready)" : " (not ready)");
    EXPECT_EQ(command.argument, c.argument) << c.text;
  }
}

TEST(InterpretCommand, OnlyMailAndWebAddressesAreOpened) {
  struct Case {
    const char* target;
    bool mail;
    bool web;
  };
  const Case cases[] = {
      {"mailto:a@b.example", true, false},
      {"MAILTO:A@B.EXAMPLE", true, false},
      {"http://x.example", false, true},
      {"HTTPS://x.example", false, true},
      {"hTtP://", false, true},
      {"C:\\Windows\\system32\\calc.exe", false, false},
      {"file:///C:/Windows/notepad.exe", false, false},
      {" http://x.example", false, false},
      {"httpx://x.example", false, false},
      {"mailto", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsMailAddress(c.target), c.mail) << c.target;
    EXPECT_EQ(IsWebAddress(c.target), c.web) << c.target;
  }
}

// Records what the command asked of the platform, in order.
class RecordingActions : public CommandActions {
 public:
  bool shellSucceeds = true;
  std::vector<std::string> calls;

  void LogEvent(const std::string& event) override { calls.push_back("log " + event); }
  void StartDialing() override { calls.push_back("start dialing"); }
  void StopDialing() override { calls.push_back("stop dialing"); }
  void ShowContacts() override { calls.push_back("show contacts"); }
  bool OpenWithShell(const std::string& target) override {
    calls.push_back("open " + target);
    return shellSucceeds;
  }
  void SettleAddressBook() override { calls.push_back("settle address book"); }
  void ShowFailure(const std::string& message) override { calls.push_back("box " + message); }
};

TEST(HandleCommand, Actions) {
  using Calls = std::vector<std::string>;
  const std::string mailFail = std::string("box ") + kCreateEmailFailMessage;
  const std::string urlFail = std::string("box ") + kOpenUrlFailMessage;
  struct Case {
    std::string text;
    bool ready;
    bool shellSucceeds;
    Calls expected;
  };
  const Case cases[] = {
      {"DIAL 1 2 3", true, true, {"log DialNumber", "start dialing"}},
      {"DIAL 1 2 3", false, true, {}},
      {"EMAIL mailto:a@b.example", true, true,
       {"open mailto:a@b.example", "log CreateEmailSuccess", "settle address book"}},
      {"EMAIL mailto:a@b.example", true, false,
       {"open mailto:a@b.example", "log CreateEmailFail", mailFail}},
      {"EMAIL C:\\Windows\\notepad.exe", true, true, {"log CreateEmailFail", mailFail}},
      {"EMAIL http://x.example", true, true, {"log CreateEmailFail", mailFail}},
      {"OPENURL https://x.example", true, true,
       {"open https://x.example", "log OpenURLSuccess", "settle address book"}},
      {"OPENURL https://x.example", true, false,
       {"open https://x.example", "log OpenURLFail", urlFail}},
      {"OPENURL C:\\Windows\\notepad.exe", true, true, {"log OpenURLFail", urlFail}},
      {"OPENURL mailto:a@b.example", true, true, {"log OpenURLFail", urlFail}},
      {"OPENURL http://x.example", false, true, {}},
      {"OPENCONTACTS", true, true, {"show contacts"}},
      {"STOPDIALING", true, true, {"stop dialing"}},
      {"STOPDIALING", false, true, {}},
      {"LOGDATA CallOrigination", false, true, {"log CallOrigination"}},
      {"FILEPATH C:\\Program Files\\mj.exe", false, true,
       {"log DialerAttached: C:\\Program Files\\mj.exe"}},
      {"NOSUCHVERB x", true, true, {}},
  };
  for (const Case& c : cases) {
    CompanionState state;
    state.SetReady(c.ready);
    RecordingActions actions;
    actions.shellSucceeds = c.shellSucceeds;
    HandleCommand(c.text, state, actions);
    EXPECT_EQ(actions.calls, c.expected) << c.text << (c.ready ? " (ready)" : " (not ready)");
  }
}

// The dial number is stored before "DialNumber" is logged, so its state
// line shows the number as received.
class DialNumberProbe : public RecordingActions {
 public:
  explicit DialNumberProbe(const CompanionState& state) : state_(state) {}
  void LogEvent(const std::string& event) override {
    RecordingActions::LogEvent(event + " dn=" + state_.Snapshot().dialNumber);
  }

 private:
  const CompanionState& state_;
};

TEST(HandleCommand, DialStoresTheNumberBeforeLogging) {
  CompanionState state;
  state.SetReady(true);
  DialNumberProbe actions(state);
  HandleCommand("DIAL 555 0100", state, actions);
  HandleCommand("DIAL", state, actions);
  EXPECT_EQ(actions.calls, (std::vector<std::string>{"log DialNumber dn=5550100", "start dialing",
                                                     "log DialNumber dn=", "start dialing"}));
}

TEST(AddressBookLaunch, CommandLine) {
  EXPECT_EQ(AddressBookParameters("ab12345678"), "/release2.01 /userid " + ScrambleUserId("ab12345678"));
  EXPECT_EQ(AddressBookParameters(""), "/release2.01 /userid ");
  EXPECT_EQ(ScrambleUserId("abcxyz"), "abcxyz");  // letters are never changed
}

}  // namespace
}  // namespace zentalo::companion
