#include "companion/bridge/softphone_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace zentalo::bridge {
namespace {

constexpr std::uint32_t kMin = 0x00020000, kSys = 0x00080000, kPopup = 0x80000000;

TEST(SoftphoneRules, MatchesTitleClassAndAllThreeStyleBits) {
  struct Case {
    const char* title;
    const char* className;
    std::uint32_t style;
    bool match;
  };
  const Case cases[] = {
      {"magicJack", "QWidget", kMin | kSys | kPopup, true},
      {"magicJack", "QWidgetClass", kMin | kSys | kPopup | 0x10000000, true},
      {"magicJack", "QWidget", kSys | kPopup, false},  // no minimize box
      {"magicJack", "QWidget", kMin | kPopup, false},
      {"magicJack", "QWidget", kMin | kSys, false},
      {"magicjack", "QWidget", kMin | kSys | kPopup, false},
      {"magicJack ", "QWidget", kMin | kSys | kPopup, false},
      {"magicJack", "Qwidget", kMin | kSys | kPopup, false},
      {"", "QWidget", kMin | kSys | kPopup, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSoftphoneWindow(c.title, c.className, c.style), c.match) << c.title << "/" << c.className;
  }
}

TEST(SoftphoneRules, PollPeriodAndHeldWindow) {
  EXPECT_EQ(NextPollPeriodMs(true), 100u);
  EXPECT_EQ(NextPollPeriodMs(false), 1000u);
  EXPECT_EQ(WindowToHold(7, false, 5), 7);
  EXPECT_EQ(WindowToHold(7, true, 5), 7);
  EXPECT_EQ(WindowToHold(0, true, 5), 5);   // the handset driver keeps the old window
  EXPECT_EQ(WindowToHold(0, false, 5), 0);
}

TEST(SoftphoneRules, HookRetriesTenTimesWaitingAfterEveryFailure) {
  for (int succeedOn : {1, 4, 10, 11}) {
    int tries = 0;
    std::vector<int> waits;
    const HookOutcome outcome = HookWithRetries([&] { return ++tries == succeedOn; }, [&](int ms) {
      waits.push_back(ms);
      return true;
    });
    EXPECT_EQ(outcome, succeedOn <= 10 ? HookOutcome::kHooked : HookOutcome::kGaveUp) << succeedOn;
    EXPECT_EQ(tries, succeedOn <= 10 ? succeedOn : 10);
    EXPECT_EQ(waits, std::vector<int>(succeedOn <= 10 ? succeedOn - 1 : 10, 1000));
  }
}

TEST(SoftphoneRules, AnAbandonedWaitEndsTheTriesAtOnce) {
  // Abandoned after the first wait, and after the tenth: no further try
  // either way, and no give-up.
  for (int abandonOn : {1, 10}) {
    int tries = 0;
    int waits = 0;
    const HookOutcome outcome =
        HookWithRetries([&] { return ++tries > 100; }, [&](int) { return ++waits < abandonOn; });
    EXPECT_EQ(outcome, HookOutcome::kAbandoned) << abandonOn;
    EXPECT_EQ(tries, abandonOn);
    EXPECT_EQ(waits, abandonOn);
  }
}

}  // namespace
}  // namespace zentalo::bridge
