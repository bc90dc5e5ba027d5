#include "companion/app/link_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/phone_link.h"
#include "companion/app/link_dial.h"

namespace zentalo::companion {
namespace {

class Recorder : public LinkStartActions {
 public:
  bool succeeds = true;
  bool yes = false;
  std::vector<std::string> calls;
  bool RegisterLinks() override {
    calls.push_back("register");
    return succeeds;
  }
  bool UnregisterLinks() override {
    calls.push_back("unregister");
    return succeeds;
  }
  void Say(const std::string& message) override { calls.push_back("say " + message); }
  bool Confirm(const std::string& message) override {
    calls.push_back("confirm " + message);
    return yes;
  }
};

TEST(DecideLinkStart, WhatEachStartDoesBeforeTheCompanion) {
  struct Case {
    LinkSwitch command;
    std::string link;
    bool succeeds;  // the registry, or the user's Yes
    LinkStart start;
    std::string number;  // handed on; empty when nothing is
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {LinkSwitch::kNone, "", true, LinkStart::kRunCompanion, "", {}},
      {LinkSwitch::kRegister, "", true, LinkStart::kEnd, "", {"register"}},
      {LinkSwitch::kRegister, "", false, LinkStart::kEnd, "",
       {"register", std::string("say ") + kRegisterFailedMessage}},
      {LinkSwitch::kUnregister, "", true, LinkStart::kEnd, "", {"unregister"}},
      {LinkSwitch::kUnregister, "", false, LinkStart::kEnd, "",
       {"unregister", std::string("say ") + kUnregisterFailedMessage}},
      // A plain number is handed on without a question.
      {LinkSwitch::kDial, "tel:+1-555-010-0100", false, LinkStart::kRunCompanion, "+15550100100", {}},
      {LinkSwitch::kDial, "tel:5550100\" /simtelephone \"x", true, LinkStart::kEnd, "",
       {"say " + LinkRefusalMessage(LinkRefusal::kNotANumber)}},
      // A service code only once the user says yes.
      {LinkSwitch::kDial, "tel:*72 1-900-555-0100", true, LinkStart::kRunCompanion, "*7219005550100",
       {"confirm " + ConfirmationMessage("*7219005550100")}},
      {LinkSwitch::kDial, "tel:*72 1-900-555-0100", false, LinkStart::kEnd, "",
       {"confirm " + ConfirmationMessage("*7219005550100")}},
      {LinkSwitch::kDial, "tel:%2331%23 555 0100", false, LinkStart::kEnd, "",
       {"confirm " + ConfirmationMessage("#31#5550100")}},
  };
  for (const Case& c : cases) {
    Recorder recorder;
    recorder.succeeds = c.succeeds;
    recorder.yes = c.succeeds;
    std::optional<LinkDialRequest> dial;
    StartSwitches switches;
    switches.command = c.command;
    switches.link = c.link;
    EXPECT_EQ(DecideLinkStart(switches, recorder, &dial), c.start) << c.link;
    EXPECT_EQ(recorder.calls, c.calls) << c.link;
    EXPECT_EQ(dial ? dial->number : std::string(), c.number) << c.link;
    EXPECT_EQ(dial ? dial->command : std::string(), c.number.empty() ? "" : "DIAL " + c.number) << c.link;
  }
}

}  // namespace
}  // namespace zentalo::companion
