#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "addressbook/listctrl/settings_store.h"
#include "addressbook/store/address_doc.h"
#include "addressbook/sync/dav_server.h"
#include "addressbook/sync/sync_account.h"
#include "addressbook/sync/sync_engine.h"
#include "addressbook/sync/sync_schedule.h"
#include "addressbook/sync/win/sync_saver.h"
#include "common/no_copy.h"
#include "platform/one_shot_timer.h"
#include "platform/worker_thread.h"

// The address book's side of Zentalo's own sync: when it runs
// (SyncSchedule), the sync on a thread of its own over a copy of the
// contacts, and its batches brought into the document on the window's
// thread and saved as they come. Only the file the account was given to is
// synced: another file opened is not. The window routes its messages and
// timer here.
namespace zentalo::addressbook::sync {

// Opens the account's address book for one sync, on the sync's thread.
class DavServerFactory {
 public:
  virtual ~DavServerFactory() = default;
  virtual std::unique_ptr<DavServer> Open(const SyncAccount& account, const std::string& password,
                                          const CancelFlag& cancel) = 0;
};

class SyncCoordinator : NoCopy, private SyncScheduleActions, private ContactsObserver {
 public:
  static constexpr UINT kProgressMessage = WM_APP + 40;  // wParam done, lParam total
  static constexpr UINT kFinishedMessage = WM_APP + 41;  // wParam the sync's number
  static constexpr UINT kBatchMessage = WM_APP + 42;     // wParam the sync's number: batches wait
  static constexpr UINT kSaveMessage = WM_APP + 43;      // the batches applied wait to be saved
  static constexpr UINT_PTR kTimerId = 15;

  struct Window {
    HWND hwnd = nullptr;
    std::function<void(const std::string&)> showStatus;
    std::function<bool(const std::string&)> askYesNo;
    std::function<void(const std::string&)> log;
  };

  SyncCoordinator(AddressDoc& document, SettingsStore& settings, PasswordStore& passwords,
                  DavServerFactory& servers, UidSource& uids);
  ~SyncCoordinator() override;

  // The window the messages and the timer go to; then the account is read
  // and, when there is one, the first sync starts.
  void Start(Window window);
  // The account was set or removed (the Sync Account dialog). A sync under
  // way is stopped and waited for, and what it did is dropped: it was done
  // for the account before (the next sync finds on the server whatever it
  // made there).
  void AccountChanged();
  // Another file is about to be opened: the same.
  void DocumentReplacing();
  // File > Sync Now.
  void SyncNow();

  // The window's routing: true when the timer or message was the sync's.
  bool OnTimer(UINT_PTR id);
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // Before the window ends: a sync under way is told to stop, its thread
  // waited for, and whatever it finished whole brought in, so that the
  // save that follows keeps it.
  void End();

  bool running() const { return schedule_.running(); }

 private:
  struct Run;

  // SyncScheduleActions.
  void StartSync(HeldDeletions held) override;
  void ArmTimer(std::uint64_t delayMs) override;
  void ShowStatus(const std::string& text) override;
  bool ConfirmDeletions(std::size_t onServer, std::size_t here) override;
  // ContactsObserver: the user's own changes start a sync shortly after.
  void OnContactsChanged(const ContactsChange& change) override;

  void Finish(const std::shared_ptr<Run>& run);
  // Stops the sync under way, if any, and drops what it did.
  void Drop();
  void OnProgress(WPARAM done, LPARAM total);
  void OnFinished(WPARAM number);
  void OnBatch(WPARAM number);
  void OnSave();
  // Applies the batches the sync handed on as they come and saves them
  // with the contacts (at most once a second while it runs, and at its
  // end), so that the file on disk always has a whole prefix of the sync.
  // The file is written on a thread of its own from a copy of the contacts.
  void ApplyBatches(Run& run, bool last);

  AddressDoc& document_;
  SettingsStore& settings_;
  PasswordStore& passwords_;
  DavServerFactory& servers_;
  UidSource& uids_;
  Window window_;
  SyncSchedule schedule_{*this};
  SyncAccount account_;
  zentalo::platform::OneShotTimer timer_{nullptr, kTimerId};
  std::shared_ptr<Run> run_;
  zentalo::platform::WorkerThread thread_;
  // The sync's saves of the contacts, off the window's thread.
  SyncSaver saver_;
  // Batches applied since the last save.
  struct PendingSave {
    bool wanted = false;
    bool last = false;    // the sync's end: saved even while a save is under way
    bool posted = false;  // kSaveMessage is on its way
    std::shared_ptr<Run> run;
  };
  PendingSave save_;
  std::uint64_t runs_ = 0;
  bool applying_ = false;
  ULONGLONG lastSave_ = 0;  // when applied batches were last saved
};

// Random UIDs for new cards (version 4 UUIDs from the system's random
// numbers).
class SystemUidSource : public UidSource {
 public:
  std::string NewUid() override;
};

}  // namespace zentalo::addressbook::sync
