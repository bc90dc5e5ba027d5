#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addressbook/sync/sync_schedule.h"

namespace {

using namespace zentalo::addressbook::sync;

class Recorder : public SyncScheduleActions {
 public:
  std::vector<std::string> done;
  std::uint64_t timer = 0;
  bool confirm = false;
  void StartSync(HeldDeletions held) override {
    done.push_back(held == HeldDeletions::kConfirm ? "sync confirmed" : held == HeldDeletions::kRefuse ? "sync kept" : "sync");
  }
  void ArmTimer(std::uint64_t delayMs) override { timer = delayMs; }
  void ShowStatus(const std::string& text) override { done.push_back(text); }
  bool ConfirmDeletions(std::size_t server, std::size_t here) override {
    done.push_back("ask " + std::to_string(server) + " " + std::to_string(here));
    return confirm;
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(done);
    return out;
  }
};

SyncResult Outcome(SyncOutcome outcome, DavStatus failure = DavStatus::kOk) {
  SyncResult result;
  result.outcome = outcome;
  result.failure = failure;
  return result;
}

using Steps = std::vector<std::string>;

TEST(SyncSchedule, SyncsAtStartEveryIntervalAndAfterTheLastOfARunOfEdits) {
  Recorder actions;
  SyncSchedule schedule(actions);
  schedule.OnStart(0);
  EXPECT_TRUE(actions.Take().empty());  // no account, nothing
  schedule.SetAccount(true, 0);
  EXPECT_EQ(actions.Take(), Steps{"sync"});
  EXPECT_EQ(actions.timer, SyncSchedule::kDefaultIntervalMs);
  schedule.OnFinished(Outcome(SyncOutcome::kSynced), 1000, "14:05");
  EXPECT_EQ(actions.Take(), Steps{"Synced 14:05"});

  // Edits a second apart: one sync, five seconds after the last.
  schedule.OnLocalChange(10000);
  schedule.OnLocalChange(11000);
  EXPECT_EQ(actions.timer, SyncSchedule::kAfterChangeMs);
  schedule.OnTimer(16000);
  EXPECT_EQ(actions.Take(), Steps{"sync"});
  // A request while one runs: one more after it, not two at once.
  schedule.OnSyncNow(16500);
  schedule.OnLocalChange(16600);
  schedule.OnTimer(21600);
  EXPECT_TRUE(actions.Take().empty());
  schedule.OnFinished(Outcome(SyncOutcome::kFailed, DavStatus::kUnreachable), 22000, "14:06");
  EXPECT_EQ(actions.Take(), (Steps{"Server not reachable", "sync"}));
  schedule.OnFinished(Outcome(SyncOutcome::kFailed, DavStatus::kPasswordRefused), 23000, "14:06");
  EXPECT_EQ(actions.Take(), Steps{"Password refused: check the account"});
  EXPECT_EQ(actions.timer, SyncSchedule::kDefaultIntervalMs - 23000);
  schedule.OnTimer(SyncSchedule::kDefaultIntervalMs);
  EXPECT_EQ(actions.Take(), Steps{"sync"});

  schedule.SetAccount(false, SyncSchedule::kDefaultIntervalMs + 1);
  schedule.OnFinished(Outcome(SyncOutcome::kSynced), SyncSchedule::kDefaultIntervalMs + 2, "14:20");
  schedule.OnLocalChange(SyncSchedule::kDefaultIntervalMs + 3);
  schedule.OnSyncNow(SyncSchedule::kDefaultIntervalMs + 4);
  EXPECT_EQ(actions.Take(), Steps{"Synced 14:20"});
}

TEST(SyncSchedule, HeldDeletionsAreDecidedOnSyncNowAndNeverStopLaterSyncs) {
  Recorder actions;
  SyncSchedule schedule(actions);
  schedule.SetAccount(true, 0);
  SyncResult held = Outcome(SyncOutcome::kSynced);
  held.heldServerDeletions = 1200;
  schedule.OnFinished(held, 1, "09:00");
  EXPECT_EQ(actions.Take(),
            (Steps{"sync", "Deletions held: 1,200 contacts deleted on the server. Sync Now to confirm or keep them."}));
  // Edits still sync while the deletions wait.
  schedule.OnLocalChange(2);
  schedule.OnTimer(2 + SyncSchedule::kAfterChangeMs);
  EXPECT_EQ(actions.Take(), Steps{"sync"});
  held.heldLocalDeletions = 6;
  schedule.OnFinished(held, 10000, "09:01");
  EXPECT_EQ(actions.Take(), Steps{"Deletions held: 1,200 contacts deleted on the server, 6 here. Sync Now to "
                                  "confirm or keep them."});
  schedule.OnSyncNow(10001);
  EXPECT_EQ(actions.Take(), (Steps{"ask 1200 6", "sync kept"}));
  schedule.OnFinished(held, 10002, "09:01");
  actions.Take();
  actions.confirm = true;
  schedule.OnSyncNow(10003);
  EXPECT_EQ(actions.Take(), (Steps{"ask 1200 6", "sync confirmed"}));
  schedule.OnFinished(Outcome(SyncOutcome::kSynced), 10004, "09:02");
  schedule.OnSyncNow(10005);
  EXPECT_EQ(actions.Take(), (Steps{"Synced 09:02", "sync"}));
}

TEST(SyncSchedule, TheEndTextNamesWhatTheServerRefusedOrCouldNotBeRead) {
  SyncResult result = Outcome(SyncOutcome::kSynced);
  result.refusedNames = {"Grace Hopper"};
  EXPECT_EQ(SyncEndText(result, "14:05"), "Synced 14:05, 1 contact refused by the server: Grace Hopper");
  result.refusedNames = {"A", "B", "C", "D"};
  result.notCards = 1;
  EXPECT_EQ(SyncEndText(result, "14:05"),
            "Synced 14:05, 4 contacts refused by the server: A, B, C, ..., 1 card the server sent could not be read");
  EXPECT_EQ(SyncEndText(Outcome(SyncOutcome::kCancelled), "14:05"), "");
}

TEST(SyncSchedule, ProgressReadsAsTheStatusBarShowsIt) {
  EXPECT_EQ(SyncingText(1200, 5000), "Syncing 1,200 of 5,000 contacts...");
  EXPECT_EQ(SyncingText(7, 7), "Syncing 7 of 7 contacts...");
  EXPECT_EQ(SyncingText(1234567, 1234567), "Syncing 1,234,567 of 1,234,567 contacts...");
}

}  // namespace
