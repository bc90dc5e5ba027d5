#include "companion/bridge/dial_sequence.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zentalo::bridge {
namespace {

TEST(CleanDialNumber, TheHomeLinesKeysWithEachCommaThreeOneSecondPauses) {
  const struct {
    const char* number;
    const char* cleaned;
  } cases[] = {
      {"+1 (555) 010-0100", "15550100100"},
      {"+44 20 7946 0958", "011442079460958"},
      {"555,,1", "555ssssss1"},
      {",1", "sss1"},
      {"*72#", "*72#"},
      {"1-800-FLOWERS x5", "18003569377sss5"},
      {"+()- ", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanDialNumber(c.number, phone::UnitedStates()), c.cleaned) << c.number;
}

TEST(KeypadWidgetFor, TheKeypadTable) {
  const std::string keys = "1234567890*#";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(KeypadWidgetFor(keys[i]), std::optional<int>(1027 + static_cast<int>(i))) << keys[i];
  }
  for (const char other : std::string("sSaA+-,. \0", 10)) EXPECT_EQ(KeypadWidgetFor(other), std::nullopt) << other;
}

// Records what the sequence does and runs its one-shot timers as the
// message loop would: the next timer to fire is the one due first.
class DialRecorder : public DialActions {
 public:
  std::deque<SoftphoneView> views;  // what each look finds; the last one stays
  std::vector<std::string> log;
  std::map<DialTimer, unsigned> pending;
  unsigned long long now = 0;

  void ShowDialNumber(const std::string& n) override { log.push_back("number " + n); }
  void HideAddressBook() override { log.push_back("hide"); }
  const phone::PhoneRegion& HomeLine() override { return phone::UnitedStates(); }
  SoftphoneView LookForSoftphone() override {
    const SoftphoneView view = views.front();
    if (views.size() > 1) views.pop_front();
    return view;
  }
  void RelaunchSoftphone() override { log.push_back("relaunch"); }
  void PressKeypadWidget(int widget) override { log.push_back(std::to_string(widget) + " @" + std::to_string(now)); }
  void StartTimer(DialTimer timer, unsigned ms) override { pending[timer] = ms; }
  void StopTimer(DialTimer timer) override { pending.erase(timer); }

  // Fires timers until none is left or `limit` ticks have run.
  void Run(DialSequence& sequence, int limit = 1000) {
    for (int i = 0; i < limit && !pending.empty(); ++i) Tick(sequence);
  }
  void Tick(DialSequence& sequence) {
    auto next = pending.begin();
    for (auto it = pending.begin(); it != pending.end(); ++it) {
      if (it->second < next->second) next = it;
    }
    const DialTimer timer = next->first;
    now += next->second;
    for (auto& [other, ms] : pending) ms -= next->second;
    pending.erase(timer);
    if (timer == DialTimer::kStep) {
      sequence.OnStepTimer();
    } else {
      sequence.OnShowTimer();
    }
  }
  std::vector<std::string> Presses() const {
    std::vector<std::string> presses;
    for (const std::string& line : log) {
      if (line[0] >= '0' && line[0] <= '9') presses.push_back(line);
    }
    return presses;
  }
};

class DialSequenceTest : public ::testing::Test {
 protected:
  DialRecorder actions;
  DialSequence sequence{actions};
};

TEST_F(DialSequenceTest, OnScreenTheDigitsGoOutOnePerTickInOrder) {
  actions.views = {SoftphoneView::kOnScreen};
  sequence.Start("+1 (555) 2-3");
  EXPECT_EQ(actions.log, (std::vector<std::string>{"number 155523", "hide"}));
  EXPECT_EQ(actions.pending, (std::map<DialTimer, unsigned>{{DialTimer::kStep, 1}}));
  actions.Run(sequence);
  EXPECT_EQ(actions.Presses(),
            (std::vector<std::string>{"1027 @1", "1031 @2", "1031 @3", "1031 @4", "1028 @5", "1029 @6"}));
  EXPECT_TRUE(actions.pending.empty());
}

TEST_F(DialSequenceTest, CommasPauseThreeSecondsEachAndOtherCharactersAreSkipped) {
  actions.views = {SoftphoneView::kOnScreen};
  sequence.Start("1,,2");
  actions.Run(sequence);
  EXPECT_EQ(actions.Presses(), (std::vector<std::string>{"1027 @1", "1028 @6002"}));

  actions.log.clear();
  actions.now = 0;
  // A letter of a service code is no key; an "s" is no pause either.
  sequence.Start("*s#X9");
  actions.Run(sequence);
  EXPECT_EQ(actions.Presses(), (std::vector<std::string>{"1037 @1", "1038 @2", "1035 @3"}));
}

TEST_F(DialSequenceTest, OffScreenSoftphoneIsAskedBackAndDialedOnceOnScreen) {
  actions.views = {SoftphoneView::kOffScreen, SoftphoneView::kOffScreen, SoftphoneView::kOffScreen,
                   SoftphoneView::kOnScreen};
  sequence.Start("12");
  EXPECT_EQ(actions.log, (std::vector<std::string>{"number 12", "hide", "relaunch"}));
  actions.Run(sequence);
  // Looks at 1, 251, 501 ms: on screen at the third.
  EXPECT_EQ(actions.Presses(), (std::vector<std::string>{"1027 @502", "1028 @503"}));
}

TEST_F(DialSequenceTest, AfterTwentySecondsOffScreenTheNumberIsDialedAnyway) {
  actions.views = {SoftphoneView::kOffScreen};
  sequence.Start("3");
  actions.Run(sequence);
  EXPECT_EQ(actions.Presses(), (std::vector<std::string>{"1029 @20002"}));
}

TEST_F(DialSequenceTest, WithoutASoftphoneWindowTheDialWaitsForOneAndIsDroppedAfterTwentySeconds) {
  actions.views = {SoftphoneView::kNotFound, SoftphoneView::kNotFound, SoftphoneView::kOnScreen};
  sequence.Start("4");
  actions.Run(sequence);
  EXPECT_EQ(actions.log, (std::vector<std::string>{"number 4", "hide", "1030 @252"}));  // no relaunch

  actions.log.clear();
  actions.views = {SoftphoneView::kNotFound};
  sequence.Start("4");
  actions.Run(sequence);
  EXPECT_EQ(actions.log, (std::vector<std::string>{"number 4", "hide"}));
  EXPECT_EQ(actions.now, 252u + 1 + 80 * 250);
  EXPECT_TRUE(actions.pending.empty());
}

TEST_F(DialSequenceTest, StopAfterThreeOfTenDigitsMakesExactlyThreePresses) {
  actions.views = {SoftphoneView::kOnScreen};
  sequence.Start("1234567890");
  for (int i = 0; i < 3; ++i) actions.Tick(sequence);
  sequence.Stop();
  actions.Run(sequence);
  EXPECT_EQ(actions.Presses().size(), 3u);
  // Stopped in a pause too.
  actions.log.clear();
  sequence.Start("1,2");
  actions.Tick(sequence);
  actions.Tick(sequence);
  sequence.Stop();
  actions.Run(sequence);
  EXPECT_EQ(actions.Presses().size(), 1u);
}

TEST_F(DialSequenceTest, StopWhileWaitingForTheSoftphoneEndsTheDial) {
  const struct {
    const char* name;
    std::deque<SoftphoneView> views;
  } cases[] = {
      {"off screen, then back", {SoftphoneView::kOffScreen, SoftphoneView::kOnScreen}},
      {"off screen for good", {SoftphoneView::kOffScreen}},
      {"missing, then started", {SoftphoneView::kNotFound, SoftphoneView::kOnScreen}},
  };
  for (const auto& c : cases) {
    DialRecorder recorder;
    DialSequence dial{recorder};
    recorder.views = c.views;
    dial.Start("5");
    recorder.Tick(dial);  // the first look: still waiting
    dial.Stop();
    EXPECT_TRUE(recorder.pending.empty()) << c.name;
    recorder.Run(dial);
    EXPECT_TRUE(recorder.Presses().empty()) << c.name;
  }
  // A dial after the stop goes through whole.
  actions.views = {SoftphoneView::kOffScreen, SoftphoneView::kOnScreen};
  sequence.Start("5");
  sequence.Stop();
  sequence.Start("67");
  actions.Run(sequence);
  EXPECT_EQ(actions.Presses().size(), 2u);
  EXPECT_EQ(actions.Presses()[0].substr(0, 4), "1032");
}

TEST_F(DialSequenceTest, AnIncomingCallEndsTheDialBeforeItsNextPress) {
  actions.views = {SoftphoneView::kOnScreen};
  sequence.Start("123");
  actions.Tick(sequence);
  sequence.StopForIncomingCall();
  actions.Run(sequence);
  EXPECT_EQ(actions.Presses().size(), 1u);
  EXPECT_TRUE(actions.pending.empty());

  // Also while the dial waits for the softphone.
  actions.log.clear();
  actions.views = {SoftphoneView::kOffScreen, SoftphoneView::kOnScreen};
  sequence.Start("4");
  sequence.StopForIncomingCall();
  actions.Run(sequence);
  EXPECT_TRUE(actions.Presses().empty());
}

TEST_F(DialSequenceTest, ANewDialStartsOverWithTheNewNumber) {
  actions.views = {SoftphoneView::kOnScreen};
  sequence.Start("111");
  actions.Tick(sequence);
  sequence.Start("22");
  actions.Run(sequence);
  EXPECT_EQ(actions.Presses(), (std::vector<std::string>{"1027 @1", "1028 @2", "1028 @3"}));

  // Also while the previous one waits for the softphone.
  actions.log.clear();
  actions.views = {SoftphoneView::kOffScreen, SoftphoneView::kOffScreen, SoftphoneView::kOnScreen};
  sequence.Start("3");
  actions.Tick(sequence);
  sequence.Start("4");
  actions.Run(sequence);
  ASSERT_EQ(actions.Presses().size(), 1u);
  EXPECT_EQ(actions.Presses()[0].substr(0, 4), "1030");
}

TEST_F(DialSequenceTest, AnEmptyNumberDialsNothingAndEndsADialInProgress) {
  actions.views = {SoftphoneView::kOnScreen};
  sequence.Start("");
  EXPECT_TRUE(actions.log.empty());
  EXPECT_TRUE(actions.pending.empty());

  sequence.Start("99");
  actions.Tick(sequence);
  sequence.Start("");
  actions.Run(sequence);
  EXPECT_EQ(actions.Presses().size(), 1u);
}

TEST_F(DialSequenceTest, CancelLeavesNoTimer) {
  actions.views = {SoftphoneView::kOffScreen};
  sequence.Start("1");
  sequence.Cancel();
  EXPECT_TRUE(actions.pending.empty());
}

}  // namespace
}  // namespace zentalo::bridge
