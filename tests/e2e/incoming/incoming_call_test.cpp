// Incoming calls with the real programs: the simulated softphone rings, the
// companion notices the pop-up and asks the address book, which finds the
// caller among its contacts, logs the name and announces it on a loopback
// port; the companion shows the name in a balloon of its tray icon.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "common/win/command_channel.h"
#include "tests/e2e/incoming/incoming_call_rig.h"
#include "tests/support/companion_log_reader.h"
#include "tests/support/wait.h"

namespace zentalo::testing {
namespace {

Person Contact(const char* first, const char* middle, const char* last, std::size_t field, const char* number) {
  Person p;
  p.Set(Person::FirstName, first);
  p.Set(Person::MiddleName, middle);
  p.Set(Person::LastName, last);
  p.Set(field, number);
  return p;
}

std::vector<Person> Contacts() {
  return {Contact("Ann", "", "Lee", Person::HomePhone, "555-0111"),
          Contact("John", "Q", "Smith", Person::WorkPhone, "1-555-010-0100")};
}

std::string Datagram(const std::string& text) { return text + std::string(64 - text.size(), '\0'); }

// Longer than many poll periods of 100 ms: what has not happened by then
// does not happen for this pop-up.
constexpr std::chrono::milliseconds kManyTicks(1500);

// Waits until the companion has seen the pop-up go (incoming-call flag 0).
bool CallEnded() {
  return WaitUntil([] { return FieldOf(IncomingCallRig::ProbeState(), "ct") == "0"; });
}

TEST(IncomingCall, BareNumberIsLookedUpAnnouncedAndShownAndEachPopupIsOneCall) {
  IncomingCallRig rig(Contacts(), /*balloon=*/true);
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.Plug());
  const CompanionLogReader& log = rig.log();

  // A dial under way: the incoming call empties its number.
  SendCommand(FindCallStatusWindow(), "DIAL 555 0123");
  ASSERT_TRUE(log.WaitForCount("DialNumber"));
  EXPECT_EQ(FieldOf(log.LastLineOf("DialNumber"), "dn"), "5550123");

  ASSERT_TRUE(IncomingCallRig::Ring("", "(555) 010-0100"));
  std::string datagram;
  ASSERT_TRUE(rig.receiver().Receive(datagram, 15000));
  EXPECT_EQ(datagram, Datagram("zpl: CALLERNAME 5550100100 John Q Smith"));
  ASSERT_TRUE(log.WaitForCount("CallerNameFound:  John Q Smith"));
  const std::string incoming = log.LastLineOf("IncomingCall");
  EXPECT_EQ(FieldOf(incoming, "ct"), "1");
  EXPECT_EQ(FieldOf(incoming, "dn"), "");
  const std::string lookup = log.LastLineOf("LookupCallerName");
  EXPECT_EQ(FieldOf(lookup, "ci"), "(555) 010-0100");
  EXPECT_EQ(FieldOf(lookup, "cn"), "");
  // The balloon follows once the address book has answered.
  EXPECT_TRUE(WaitUntil([] { return !IncomingCallRig::BalloonRecord().empty(); }));
  EXPECT_EQ(IncomingCallRig::BalloonRecord(), "Incoming call\nJohn Q Smith\n(555) 010-0100");

  // The same pop-up over many ticks stays one call.
  EXPECT_FALSE(WaitUntil([&] { return log.Count("IncomingCall") > 1; }, kManyTicks));
  EXPECT_EQ(log.Count("LookupCallerName"), 1u);
  EXPECT_FALSE(rig.receiver().Receive(datagram, 0));

  // The caller hangs up; the softphone names the next caller itself: a new
  // call, recorded, and nothing asked of the address book.
  ASSERT_TRUE(IncomingCallRig::HangUp());
  ASSERT_TRUE(CallEnded());
  EXPECT_EQ(FieldOf(IncomingCallRig::ProbeState(), "ci"), "");
  ASSERT_TRUE(IncomingCallRig::Ring("Ann Lee", "555-0111"));
  ASSERT_TRUE(log.WaitForCount("IncomingCall", 2));
  ASSERT_TRUE(WaitUntil([] { return FieldOf(IncomingCallRig::ProbeState(), "ci") == "555-0111"; }));
  EXPECT_EQ(FieldOf(IncomingCallRig::ProbeState(), "cn"), "Ann Lee");
  EXPECT_EQ(log.Count("LookupCallerName"), 1u);

  // An unknown number: looked up, not found, nothing announced or shown.
  ASSERT_TRUE(IncomingCallRig::HangUp());
  ASSERT_TRUE(CallEnded());
  ASSERT_TRUE(IncomingCallRig::Ring("", "555-0999"));
  ASSERT_TRUE(log.WaitForCount("CallerNameNotFound"));
  EXPECT_EQ(log.Count("LookupCallerName"), 2u);
  EXPECT_EQ(log.Count("IncomingCall"), 3u);
  EXPECT_FALSE(rig.receiver().Receive(datagram, 500));
  EXPECT_EQ(IncomingCallRig::BalloonRecord(), "Incoming call\nJohn Q Smith\n(555) 010-0100");

  // A found-name line from anywhere but the companion's own lookup is
  // logged and nothing more.
  SendCommand(FindCallStatusWindow(), "LOGDATA CallerNameFound:  Mallory");
  ASSERT_TRUE(log.WaitForCount("CallerNameFound:  Mallory"));
  EXPECT_EQ(IncomingCallRig::BalloonRecord(), "Incoming call\nJohn Q Smith\n(555) 010-0100");
  ASSERT_TRUE(IncomingCallRig::HangUp());
}

TEST(IncomingCall, PopupIsIgnoredWithoutTheTelephoneAndTheBalloonCanBeTurnedOff) {
  IncomingCallRig rig(Contacts(), /*balloon=*/false);
  ASSERT_TRUE(rig.Start());
  const CompanionLogReader& log = rig.log();

  // Softphone held, telephone absent: the ringing pop-up is no call.
  ASSERT_TRUE(IncomingCallRig::Ring("", "555-0111"));
  EXPECT_FALSE(WaitUntil([&] { return log.Count("IncomingCall") > 0; }, kManyTicks));

  ASSERT_TRUE(IncomingCallRig::HangUp());

  // With the telephone there (and so the address book), the next pop-up is
  // a call: the name is announced, but no balloon is shown.
  ASSERT_TRUE(rig.Plug());
  ASSERT_TRUE(IncomingCallRig::Ring("", "555-0111"));
  std::string datagram;
  ASSERT_TRUE(rig.receiver().Receive(datagram, 15000));
  EXPECT_EQ(datagram, Datagram("zpl: CALLERNAME 5550111 Ann Lee"));
  ASSERT_TRUE(log.WaitForCount("CallerNameFound:  Ann Lee"));
  EXPECT_EQ(log.Count("IncomingCall"), 1u);
  // A later tick has seen the pop-up go: the lookup's tick is long over.
  ASSERT_TRUE(IncomingCallRig::HangUp());
  ASSERT_TRUE(CallEnded());
  EXPECT_EQ(IncomingCallRig::BalloonRecord(), "");
}

// Numbers as phones and people write them, named as the phone network sees
// them: the best match over the whole book, nobody for mere digits in common.
TEST(IncomingCall, CallersAreNamedByTheNumberTheyCallFromHoweverItIsWritten) {
  const std::vector<Person> contacts = {
      Contact("Harry", "", "Hale", Person::HomeMobile, "+44 20 7946 0958"),
      Contact("Dora", "", "Dot", Person::WorkFax, "555.010.0177"),
      Contact("Fay", "", "Flowers", Person::WorkPhone, "1-800-FLOWERS"),
      Contact("Al", "", "Long", Person::HomePhone, "(212) 555-0100"),
      Contact("Bo", "", "Exact", Person::HomePhone, "555-0100"),
      Contact("Lee", "", "Inside", Person::WorkPhone, "(555) 010-0199"),
  };
  IncomingCallRig rig(contacts, /*balloon=*/false);
  ASSERT_TRUE(rig.Start());
  ASSERT_TRUE(rig.Plug());
  const CompanionLogReader& log = rig.log();
  const struct {
    const char* shown;  // what the softphone shows
    const char* name;   // empty: nobody
  } calls[] = {
      {"011442079460958", "Harry Hale"},  // London, from the home line's international prefix
      {"5550100177", "Dora Dot"},
      {"18003569377", "Fay Flowers"},
      {"555-0100", "Bo Exact"},  // the exact number later in the book wins
      {"0199", ""},              // too short to name anyone
      {"5010019", ""},           // digits inside (555) 010-0199 only
  };
  std::size_t notFound = 0;
  for (const auto& call : calls) {
    ASSERT_TRUE(IncomingCallRig::Ring("", call.shown)) << call.shown;
    std::string datagram;
    if (*call.name != '\0') {
      ASSERT_TRUE(rig.receiver().Receive(datagram, 15000)) << call.shown;
      std::string number;
      for (const char* c = call.shown; *c != '\0'; ++c) {
        if (*c != '-') number.push_back(*c);
      }
      EXPECT_EQ(datagram, Datagram("zpl: CALLERNAME " + number + " " + call.name)) << call.shown;
      EXPECT_TRUE(log.WaitForCount(std::string("CallerNameFound:  ") + call.name)) << call.shown;
    } else {
      ASSERT_TRUE(log.WaitForCount("CallerNameNotFound", ++notFound)) << call.shown;
      EXPECT_FALSE(rig.receiver().Receive(datagram, 0)) << call.shown;
    }
    ASSERT_TRUE(IncomingCallRig::HangUp());
    ASSERT_TRUE(CallEnded());
  }
}

}  // namespace
}  // namespace zentalo::testing
