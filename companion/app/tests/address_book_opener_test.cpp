// The opener against a fake address book and a recorded companion: no
// second process, no real waits.
#include "companion/app/address_book_opener.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zentalo::companion {
namespace {

using Trace = std::vector<std::string>;

// One trace for the address book and the companion, in call order.
class FakeCompanion : public AddressBookActions, public OpenerActions {
 public:
  Trace trace;
  bool running = false;
  bool ready = true;
  // The window appears after this many pauses of a start (-1: never).
  int appearsAfter = -1;
  // Pauses answer false from this one on (-1: never abandoned).
  int abandonAt = -1;
  // Run inside a pause, as a message handled during the wait would be.
  std::function<void(int pause)> duringPause;

  bool Running() override { return running; }
  void Start(const std::string& userId, StartShown shown) override {
    trace.push_back("start " + userId + (shown == StartShown::kNormal ? " shown" : " hidden"));
    pausesSinceStart_ = 0;
  }
  void BringForward() override { trace.push_back("forward"); }
  void Hide() override { trace.push_back("hide"); }
  void Close() override { trace.push_back("close"); }
  std::string AskCallerName(const std::string& number) override { return "asked " + number; }
  void ShowRecentCalls() override {}

  std::string UserId() override { return "ab12345678"; }
  bool Ready() override { return ready; }
  void ContactsRequestDone() override { trace.push_back("done"); }
  bool Pause(unsigned milliseconds) override {
    const int pause = pauses_++;
    trace.push_back("pause " + std::to_string(milliseconds));
    if (duringPause) duringPause(pause);
    if (abandonAt >= 0 && pause >= abandonAt) return false;
    if (++pausesSinceStart_ == appearsAfter) running = true;
    return true;
  }

 private:
  int pauses_ = 0;
  int pausesSinceStart_ = 0;
};

Trace Pauses(int count) { return Trace(static_cast<std::size_t>(count), "pause 1000"); }

Trace Join(std::initializer_list<Trace> parts) {
  Trace all;
  for (const Trace& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(AddressBookOpener, ShowsStartsOrWaitsAsTheAddressBookAnswers) {
  const struct {
    const char* name;
    bool running;
    int appearsAfter;
    int abandonAt;
    Trace expected;
  } cases[] = {
      {"running: brought forward", true, -1, -1, {"forward", "done"}},
      {"started, its window at the third look", false, 3, -1,
       Join({{"start ab12345678 shown"}, Pauses(3), {"forward", "done"}})},
      {"started, no window after ten looks: done all the same", false, -1, -1,
       Join({{"start ab12345678 shown"}, Pauses(10), {"done"}})},
      {"closing during the wait: not done", false, -1, 1, Join({{"start ab12345678 shown"}, Pauses(2)})},
  };
  for (const auto& c : cases) {
    FakeCompanion fake;
    fake.running = c.running;
    fake.appearsAfter = c.appearsAfter;
    fake.abandonAt = c.abandonAt;
    AddressBookOpener opener(fake, fake);
    opener.Open();
    EXPECT_EQ(fake.trace, c.expected) << c.name;
  }
}

TEST(AddressBookOpener, RequestsDuringTheWaitFollowItWhileTheTelephoneIsReady) {
  const struct {
    const char* name;
    bool readyAfter;
    Trace expected;
  } cases[] = {
      {"still ready: carried out after the wait, without a second start", true,
       Join({{"start ab12345678 shown"}, Pauses(2), {"forward", "done", "forward", "done", "forward", "done"}})},
      {"the telephone gone meanwhile: only the first", false,
       Join({{"start ab12345678 shown"}, Pauses(2), {"forward", "done"}})},
  };
  for (const auto& c : cases) {
    FakeCompanion fake;
    fake.appearsAfter = 2;
    AddressBookOpener opener(fake, fake);
    fake.duringPause = [&](int pause) {
      if (pause != 0) return;
      opener.Open();  // queued: returns at once
      opener.Open();
      fake.ready = c.readyAfter;
    };
    opener.Open();
    EXPECT_EQ(fake.trace, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace zentalo::companion
