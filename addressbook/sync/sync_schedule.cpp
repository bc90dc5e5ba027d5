#include "addressbook/sync/sync_schedule.h"

#include <algorithm>

namespace zentalo::addressbook::sync {

namespace {

std::string WithSeparators(std::size_t number) {
  std::string digits = std::to_string(number);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::string FailureText(DavStatus status) {
  switch (status) {
    case DavStatus::kUnreachable:
      return "Server not reachable";
    case DavStatus::kPasswordRefused:
      return "Password refused: check the account";
    case DavStatus::kTlsRefused:
      return "The server's certificate is not trusted";
    case DavStatus::kRedirectRefused:
      return "The server sent us to an address that is not secure";
    case DavStatus::kInsufficientStorage:
      return "The server's account is full";
    case DavStatus::kTooLarge:
      return "The server sent more than an address book holds";
    case DavStatus::kNotFound:
      return "The address book is no longer on the server";
    default:
      return "The server could not sync";
  }
}

}  // namespace

std::string SyncingText(std::size_t done, std::size_t total) {
  return "Syncing " + WithSeparators(std::min(done, total)) + " of " + WithSeparators(total) + " contacts...";
}

std::string SyncEndText(const SyncResult& result, const std::string& clock) {
  switch (result.outcome) {
    case SyncOutcome::kSynced:
      return "Synced " + clock;
    case SyncOutcome::kDeletionsHeld: {
      const bool there = result.heldServerDeletions >= result.heldLocalDeletions;
      const std::size_t count = there ? result.heldServerDeletions : result.heldLocalDeletions;
      return "Sync stopped: " + WithSeparators(count) + " contacts would be deleted " +
             (there ? "here" : "on the server") + ". Choose Sync Now to confirm.";
    }
    case SyncOutcome::kCancelled:
      return std::string();
    case SyncOutcome::kFailed:
      break;
  }
  return FailureText(result.failure);
}

void SyncSchedule::SetAccount(bool present, std::uint64_t now) {
  account_ = present;
  held_ = false;
  if (present) {
    Start(false);
    Arm(now);
  }
}

void SyncSchedule::OnStart(std::uint64_t now) {
  if (!account_) return;
  Start(false);
  Arm(now);
}

void SyncSchedule::OnTimer(std::uint64_t now) {
  if (!account_) return;
  const bool intervalDue = intervalMs_ != 0 && now >= nextInterval_;
  const bool changeDue = afterChange_ != 0 && now >= afterChange_;
  if (intervalDue || changeDue) {
    afterChange_ = 0;
    Start(false);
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
    if (!actions_.ConfirmDeletions(heldServer_, heldLocal_)) return;
    Start(true);
  } else {
    Start(false);
  }
  Arm(now);
}

void SyncSchedule::OnProgress(std::size_t done, std::size_t total) {
  if (running_ && total != 0) actions_.ShowStatus(SyncingText(done, total));
}

void SyncSchedule::OnFinished(const SyncResult& result, std::uint64_t now, const std::string& clock) {
  running_ = false;
  held_ = result.outcome == SyncOutcome::kDeletionsHeld;
  heldServer_ = result.heldServerDeletions;
  heldLocal_ = result.heldLocalDeletions;
  const std::string text = SyncEndText(result, clock);
  if (!text.empty()) actions_.ShowStatus(text);
  if (!account_) return;
  if (again_ && !held_) {
    again_ = false;
    Start(false);
  }
  Arm(now);
}

void SyncSchedule::Start(bool confirmed) {
  if (running_) {
    again_ = true;
    return;
  }
  running_ = true;
  again_ = false;
  actions_.StartSync(confirmed);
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
