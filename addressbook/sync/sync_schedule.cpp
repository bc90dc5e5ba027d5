#include "addressbook/sync/sync_schedule.h"

namespace zentalo::addressbook::sync {

void SyncSchedule::SetAccount(bool present, std::uint64_t now) {
  account_ = present;
  held_ = false;
  if (present) {
    Start(HeldDeletions::kHold);
    Arm(now);
  }
}

void SyncSchedule::OnStart(std::uint64_t now) {
  if (!account_) return;
  Start(HeldDeletions::kHold);
  Arm(now);
}

void SyncSchedule::OnTimer(std::uint64_t now) {
  if (!account_) return;
  const bool intervalDue = intervalMs_ != 0 && now >= nextInterval_;
  const bool changeDue = afterChange_ != 0 && now >= afterChange_;
  if (intervalDue || changeDue) {
    afterChange_ = 0;
    Start(HeldDeletions::kHold);
  }
  Arm(now);
}

void SyncSchedule::OnLocalChange(std::uint64_t now) {
  if (!account_) return;
  // A few seconds after the last of a run of edits, not after each.
  afterChange_ = now + kAfterChangeMs;
  Arm(now);
}

void SyncSchedule::OnSyncNow(std::uint64_t now) {
  if (!account_) return;
  if (held_ && !running_) {
    // Either answer decides: a refusal never stops later syncs.
    Start(actions_.ConfirmDeletions(heldServer_, heldLocal_) ? HeldDeletions::kConfirm : HeldDeletions::kRefuse);
  } else {
    Start(HeldDeletions::kHold);
  }
  Arm(now);
}

void SyncSchedule::OnProgress(std::size_t done, std::size_t total) {
  if (running_ && total != 0) actions_.ShowStatus(SyncingText(done, total));
}

void SyncSchedule::OnFinished(const SyncResult& result, std::uint64_t now, const std::string& clock) {
  running_ = false;
  held_ = result.outcome == SyncOutcome::kSynced && (result.heldServerDeletions != 0 || result.heldLocalDeletions != 0);
  heldServer_ = result.heldServerDeletions;
  heldLocal_ = result.heldLocalDeletions;
  const std::string text = SyncEndText(result, clock);
  if (!text.empty()) actions_.ShowStatus(text);
  if (!account_) return;
  if (again_) {
    again_ = false;
    Start(HeldDeletions::kHold);
  }
  Arm(now);
}

void SyncSchedule::Start(HeldDeletions held) {
  if (running_) {
    again_ = true;
    return;
  }
  running_ = true;
  again_ = false;
  actions_.StartSync(held);
}

void SyncSchedule::Arm(std::uint64_t now) {
  if (!account_) return;
  if (intervalMs_ != 0 && (nextInterval_ <= now || nextInterval_ > now + intervalMs_)) {
    nextInterval_ = now + intervalMs_;
  }
  std::uint64_t due = intervalMs_ != 0 ? nextInterval_ : 0;
  if (afterChange_ != 0 && (due == 0 || afterChange_ < due)) due = afterChange_;
  if (due != 0) actions_.ArmTimer(due > now ? due - now : 0);
}

}  // namespace zentalo::addressbook::sync
