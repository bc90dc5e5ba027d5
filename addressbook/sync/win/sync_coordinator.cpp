#include "addressbook/sync/win/sync_coordinator.h"

#include <objbase.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <new>
#include <utility>

#include "addressbook/sync/apply_sync.h"
#include "addressbook/sync/sync_texts.h"
#include "common/program_folder.h"
#include "common/win/program_settings.h"
#include "platform/file_system.h"

namespace zentalo::addressbook::sync {

namespace {

// The progress of a sync as messages to the window, at most every tenth
// of a second: a first sync of thousands of cards must not flood it.
class PostedProgress : public SyncProgress {
 public:
  PostedProgress(HWND window, std::function<void(SyncBatch&)> hand) : window_(window), hand_(std::move(hand)) {}
  void Progress(std::size_t done, std::size_t total) override {
    const ULONGLONG now = GetTickCount64();
    if (done < total && now - last_ < 100) return;
    last_ = now;
    PostMessageW(window_, SyncCoordinator::kProgressMessage, static_cast<WPARAM>(done), static_cast<LPARAM>(total));
  }
  bool TakeBatch(SyncBatch& batch) override {
    hand_(batch);
    return true;
  }

 private:
  HWND window_;
  std::function<void(SyncBatch&)> hand_;
  ULONGLONG last_ = 0;
};

std::string ClockText() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char text[8];
  std::snprintf(text, sizeof text, "%02u:%02u", static_cast<unsigned>(now.wHour), static_cast<unsigned>(now.wMinute));
  return text;
}

}  // namespace

// Shared by the window and the sync's thread, so whichever ends last frees
// it.
struct SyncCoordinator::Run {
  std::uint64_t number = 0;
  SyncInput input;
  SyncAccount account;
  std::string password;
  // The file and address book the sync began on: its batches are for
  // them alone.
  std::string path;
  std::string collection;
  CancelFlag cancel{false};
  std::mutex lock;
  std::vector<SyncBatch> batches;  // handed on, not yet applied
  SyncResult result;
  bool done = false;
  bool saveFailed = false;
};

SyncCoordinator::SyncCoordinator(AddressDoc& document, SettingsStore& settings, PasswordStore& passwords,
                                 DavServerFactory& servers, UidSource& uids)
    : document_(document), settings_(settings), passwords_(passwords), servers_(servers), uids_(uids) {}

SyncCoordinator::~SyncCoordinator() {
  End();
  saver_.Wait();
  document_.SetBeforeSave(nullptr);
  document_.RemoveObserver(this);
}

void SyncCoordinator::Start(Window window) {
  // The document's own saves wait for a sync's save under way.
  document_.SetBeforeSave([this] { saver_.Wait(); });
  window_ = std::move(window);
  timer_.SetWindow(window_.hwnd);
  document_.AddObserver(this);
  AccountChanged();
}

void SyncCoordinator::Drop() {
  if (run_ == nullptr) return;
  run_->cancel = true;
  thread_.Join();
  run_.reset();
  // The schedule hears of its end, with nothing to say.
  SyncResult dropped;
  dropped.outcome = SyncOutcome::kCancelled;
  schedule_.OnFinished(dropped, GetTickCount64(), ClockText());
}

void SyncCoordinator::DocumentReplacing() { Drop(); }

void SyncCoordinator::AccountChanged() {
  Drop();
  account_ = LoadSyncAccount(settings_);
  schedule_.SetInterval(account_.intervalMinutes * 60 * 1000);
  // A new address book starts from nothing: its cards are not ours.
  if (account_.present() && document_.sync().collection != account_.addressBook) {
    for (Person& person : document_.contacts()) person.SetCard(nullptr);
    document_.sync() = SyncState{};
    document_.sync().collection = account_.addressBook;
    document_.SetModifiedFlag();
  }
  schedule_.SetAccount(account_.present(), GetTickCount64());
  if (!account_.present()) timer_.Stop();
}

void SyncCoordinator::SyncNow() { schedule_.OnSyncNow(GetTickCount64()); }

bool SyncCoordinator::OnTimer(UINT_PTR id) {
  if (!timer_.Expired(id)) return false;
  schedule_.OnTimer(GetTickCount64());
  return true;
}

bool SyncCoordinator::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kProgressMessage:
      OnProgress(wParam, lParam);
      return true;
    case kFinishedMessage:
      OnFinished(wParam);
      return true;
    case kBatchMessage:
      OnBatch(wParam);
      return true;
    case kSaveMessage:
      OnSave();
      return true;
    default:
      return false;
  }
}

void SyncCoordinator::OnProgress(WPARAM done, LPARAM total) {
  schedule_.OnProgress(static_cast<std::size_t>(done), static_cast<std::size_t>(total));
}

void SyncCoordinator::OnBatch(WPARAM number) {
  if (run_ == nullptr || run_->number != static_cast<std::uint64_t>(number)) return;
  ApplyBatches(*run_, false);
}

void SyncCoordinator::ApplyBatches(Run& run, bool last) {
  // Each batch is applied as it comes, its contacts put in their places
  // in the list and the search box; the file, written whole, is saved at
  // most once a second while the sync runs, and at its end.
  std::vector<SyncBatch> batches;
  {
    const std::lock_guard<std::mutex> hold(run.lock);
    batches.swap(run.batches);
  }
  // Another file, or the account's other book: not this sync's.
  if (document_.path() != run.path || document_.sync().collection != run.collection) return;
  bool changed = false;
  applying_ = true;
  changed = ApplySyncBatches(document_, batches.data(), batches.size());
  if (last) changed = ApplySyncResult(document_, run.result) || changed;
  applying_ = false;
  if (changed && !run.saveFailed && !document_.path().empty()) {
    save_.wanted = true;
    save_.run = &run == run_.get() ? run_ : nullptr;
  }
  // Batches applied earlier may still wait for their save.
  if (!save_.wanted) return;
  save_.last = save_.last || last;
  const ULONGLONG now = GetTickCount64();
  if (!last && now - lastSave_ < 1000) return;
  lastSave_ = now;
  // Saved in a message of its own, so that the window answers between
  // the two.
  if (!save_.posted && PostMessageW(window_.hwnd, kSaveMessage, 0, 0)) {
    save_.posted = true;
  } else if (!save_.posted) {
    OnSave();
  }
}

void SyncCoordinator::OnSave() {
  save_.posted = false;
  // A save under way: these changes go with the next (the last always
  // saves), and no copy of the contacts is made for nothing.
  if (!save_.wanted || (!save_.last && saver_.Busy())) return;
  std::shared_ptr<Run> run = std::move(save_.run);
  save_ = PendingSave{};
  if (document_.path().empty() || (run != nullptr && run->saveFailed)) return;
  std::function<bool(std::string&)> save = document_.SnapshotSave();
  if (!save) {
    // Only the document may write this file (a damaged one is copied aside
    // first): saved here, and a save that fails says so once a sync.
    if (!document_.Save() && run != nullptr) run->saveFailed = true;
    return;
  }
  if (saver_.TakeFailure() && window_.log) window_.log("SyncSaveFailed");
  if (!saver_.Write(std::move(save)) && !document_.Save() && run != nullptr) run->saveFailed = true;
}

void SyncCoordinator::OnFinished(WPARAM number) {
  if (run_ == nullptr || run_->number != static_cast<std::uint64_t>(number)) return;
  {
    const std::lock_guard<std::mutex> hold(run_->lock);
    if (!run_->done) return;
  }
  Finish(run_);
}

void SyncCoordinator::End() {
  schedule_.SetAccount(false, GetTickCount64());
  timer_.Stop();
  if (run_ == nullptr) return;
  run_->cancel = true;
  thread_.Join();
  Finish(run_);
}

void SyncCoordinator::StartSync(HeldDeletions held) {
  if (document_.sync().collection != account_.addressBook) {
    // A file opened with File > Open: not this account's until Sync
    // Account gives it to it.
    SyncResult none;
    none.outcome = SyncOutcome::kCancelled;
    schedule_.OnFinished(none, GetTickCount64(), ClockText());
    ShowStatus(NotSyncedFileText());
    return;
  }
  auto run = std::make_shared<Run>();
  run->number = ++runs_;
  run->input = SyncInput{document_.contacts(), document_.sync(), held};
  run->path = document_.path();
  run->collection = document_.sync().collection;
  run->input.home = &settings::ReadHomeLine(FolderOfPath(platform::ModuleFilePath(nullptr)));
  run->account = account_;
  if (!passwords_.Read(CredentialTarget(account_), run->password)) run->password.clear();
  DavServerFactory& servers = servers_;
  UidSource& uids = uids_;
  const HWND window = window_.hwnd;
  thread_.Join();
  run_ = run;
  const bool started = thread_.Start([run, &servers, &uids, window] {
    SyncResult result;
    try {
      std::unique_ptr<DavServer> server = servers.Open(run->account, run->password, run->cancel);
      // The password stays with the transport alone.
      SecureZeroMemory(&run->password[0], run->password.size());
      run->password.clear();
      if (server == nullptr) {
        result.outcome = SyncOutcome::kFailed;
        result.failure = DavStatus::kServerError;
      } else {
        PostedProgress progress(window, [run, window](SyncBatch& batch) {
          {
            const std::lock_guard<std::mutex> hold(run->lock);
            run->batches.push_back(std::move(batch));
          }
          PostMessageW(window, kBatchMessage, static_cast<WPARAM>(run->number), 0);
        });
        result = RunSync(*server, run->input, uids, progress, run->cancel);
      }
    } catch (const std::bad_alloc&) {
      // Out of memory on this thread: a failed sync, never the program's end.
      result = SyncResult{};
      result.outcome = SyncOutcome::kFailed;
      result.failure = DavStatus::kTooLarge;
    }
    {
      const std::lock_guard<std::mutex> hold(run->lock);
      run->result = std::move(result);
      run->done = true;
    }
    PostMessageW(window, kFinishedMessage, static_cast<WPARAM>(run->number), 0);
  });
  if (!started) {
    run_.reset();
    SyncResult failed;
    failed.outcome = SyncOutcome::kFailed;
    failed.failure = DavStatus::kServerError;
    schedule_.OnFinished(failed, GetTickCount64(), ClockText());
  }
}

void SyncCoordinator::Finish(const std::shared_ptr<Run>& finished) {
  // `finished` may be run_ itself, which is reset below.
  const std::shared_ptr<Run> run = finished;
  thread_.Join();
  {
    const std::lock_guard<std::mutex> hold(run->lock);
    if (!run->done) return;
  }
  run_.reset();
  ApplyBatches(*run, true);
  const SyncResult& result = run->result;
  if (window_.log) {
    if (result.outcome == SyncOutcome::kFailed) window_.log("SyncFailed: " + FailureName(result.failure));
    for (const std::string& line : result.report) window_.log("SyncReport: " + line);
  }
  schedule_.OnFinished(result, GetTickCount64(), ClockText());
}

void SyncCoordinator::ArmTimer(std::uint64_t delayMs) {
  const std::uint64_t most = 0x7FFFFFFF;
  timer_.Start(static_cast<UINT>(delayMs < most ? delayMs : most));
}

void SyncCoordinator::ShowStatus(const std::string& text) {
  if (window_.showStatus) window_.showStatus(text);
}

bool SyncCoordinator::ConfirmDeletions(std::size_t onServer, std::size_t here) {
  return window_.askYesNo && window_.askYesNo(HeldDeletionsQuestion(onServer, here));
}

void SyncCoordinator::OnContactsChanged(const ContactsChange&) {
  if (!applying_) schedule_.OnLocalChange(GetTickCount64());
}

std::string SystemUidSource::NewUid() {
  GUID guid{};
  if (CoCreateGuid(&guid) != S_OK) {
    // Never the same twice within this run, should the system refuse.
    static std::atomic<unsigned> fallback{0};
    guid.Data1 = GetTickCount() ^ (++fallback << 16);
    guid.Data2 = static_cast<unsigned short>(GetCurrentProcessId());
  }
  char text[40];
  std::snprintf(text, sizeof text, "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
  return text;
}

}  // namespace zentalo::addressbook::sync
