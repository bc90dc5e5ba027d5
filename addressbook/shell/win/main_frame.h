#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "addressbook/contacts/companion_peer.h"
#include "addressbook/contacts/win/address_view.h"
#include "addressbook/shell/frame_ending.h"
#include "addressbook/shell/win/caller_lookup_command.h"
#include "addressbook/shell/win/filter_box.h"
#include "addressbook/shell/win/main_status_bar.h"
#include "addressbook/shell/win/main_toolbar.h"
#include "addressbook/shell/win/quick_dial_combo.h"
#include "addressbook/shell/win/recent_calls_window.h"
#include "addressbook/store/address_doc.h"
#include "addressbook/sync/win/sync_commands.h"
#include "common/protocol/window_names.h"
#include "platform/application.h"
#include "platform/one_shot_timer.h"
#include "platform/window.h"

namespace zentalo::addressbook {

// The address book's only top-level window, titled exactly "Zentalo" so
// that the companion finds it: menu, toolbar with the quick-dial search box,
// status bar and the contact list view. Created hidden; its close box only
// hides it. It ends the program on the companion's CLOSE, or when its
// watchdog finds the companion gone, also while a dialog of the address
// book is open: the document is saved as it stands and the dialog goes
// with the window, unanswered.
class CMainFrame : public zentalo::platform::MessageMapped<CMainFrame>,
                   private zentalo::platform::MessageFilter,
                   private ContactsObserver,
                   private RecentCallsActions,
                   private FrameEndingActions {
 public:
  static constexpr UINT_PTR kWatchdogTimer = 13;
  static constexpr UINT kWatchdogFirstCheckMs = 3000;
  static constexpr UINT kWatchdogIntervalMs = 1000;
  // Ending while a dialog is open: how often the window looks whether the
  // cancelled dialog has returned.
  static constexpr UINT_PTR kEndTimer = 14;
  static constexpr UINT kEndRetryMs = 50;
  static constexpr const char* kClassName = zentalo::protocol::kAddressBookWindowClass;

  // `settings` keeps the column layout; `searchBox` is created here, in the
  // toolbar; `companion` hears the log lines and the requests of the
  // window and everything in it. `endsProgram`: destroying the window ends
  // the message loop.
  CMainFrame(AddressDoc& document, SettingsStore& settings, CQuickDialCombo& searchBox,
             CompanionPeer& companion, bool endsProgram = true);
  ~CMainFrame() override;

  bool CreateHidden();
  // The document's file was opened: the view shows its contacts. From the
  // first call on the search box follows the document's changes.
  void OnDocumentOpened();

  // Hides the window, saves a changed document and destroys the window.
  // While a dialog is open, the view's commands end first, the dialog is
  // cancelled and the window goes once the dialog has returned. Nothing is
  // handled after the save.
  void CloseForGood();

  // Zentalo's own Recent Calls: the user's call history file, and the
  // window showing it (File menu, Ctrl+R, SHOWRECENTCALLS).
  void SetCallHistoryPath(std::string path) { callHistoryPath_ = std::move(path); }
  void ShowRecentCalls();

  // Zentalo's own sync: the File menu's Sync Account... and Sync Now (F5)
  // go to `commands`, which outlives the window.
  void SetSyncCommands(sync::SyncCommands& commands) { syncCommands_ = &commands; }
  // Once the document is open: a stored account starts syncing, its status
  // in the status bar.
  void StartSync();

  CAddressView& view() { return view_; }
  CMainStatusBar& statusBar() { return statusBar_; }
  FilterBox& filterBox() { return filterBox_; }
  bool watchdogRunning() const { return watchdog_.running(); }

  static const zentalo::platform::MessageMapEntry<CMainFrame> kMessageMap[];

 private:
  LRESULT OnCreate(WPARAM, LPARAM);
  LRESULT OnSetFocus(WPARAM, LPARAM);
  LRESULT OnClose(WPARAM, LPARAM);
  LRESULT OnTimer(WPARAM, LPARAM);
  LRESULT OnCopyData(WPARAM, LPARAM);
  LRESULT OnQueryEndSession(WPARAM, LPARAM);
  LRESULT OnDestroy(WPARAM, LPARAM);
  LRESULT OnSize(WPARAM, LPARAM);
  LRESULT OnEraseBackground(WPARAM, LPARAM);
  LRESULT OnMenuSelect(WPARAM, LPARAM);
  LRESULT OnInitMenuPopup(WPARAM, LPARAM);
  LRESULT OnExitMenuLoop(WPARAM, LPARAM);
  LRESULT OnActivate(WPARAM, LPARAM);
  LRESULT OnUpdateIndicators(WPARAM, LPARAM);
  LRESULT OnToolTipText(WPARAM, LPARAM);
  LRESULT OnHotItemChange(WPARAM, LPARAM);
  LRESULT OnFileOpen(WPARAM, LPARAM);
  LRESULT OnFileSave(WPARAM, LPARAM);
  // The two call buttons of the toolbar dial the selected search entry.
  LRESULT OnCall(WPARAM, LPARAM);
  LRESULT OnRecentCalls(WPARAM, LPARAM);
  // The sync's own messages, to the coordinator.
  LRESULT OnSyncMessage(WPARAM, LPARAM);
  LRESULT OnSyncAccount(WPARAM, LPARAM);
  LRESULT OnSyncNow(WPARAM, LPARAM);
  // Stops a sync under way, keeping what it finished, before a last save.
  void EndSync();
  LRESULT OnOtherCommand(WPARAM, LPARAM);
  // Zentalo's own: Ctrl+F puts the caret in the filter; typing there
  // filters the list.
  LRESULT OnFocusFilter(WPARAM, LPARAM);
  LRESULT OnFilterChanged(WPARAM, LPARAM);

  // MessageFilter: the lock keys' indicators follow the keyboard.
  bool PreTranslate(MSG& message) override;
  // ContactsObserver: the search box is rebuilt whenever contacts change.
  void OnContactsChanged(const ContactsChange& change) override;

  // RecentCallsActions.
  void Dial(const std::string& number) override;
  void AddToContacts(const std::string& number) override;
  bool AskYesNo(const std::string& question) override;
  void ShowFailure(const std::string& message) override;

  // FrameEndingActions.
  void StopWatchdog() override;
  void HideWindow() override;
  void EndCommands() override;
  void SaveModified() override;
  bool ModalDialogRunning() override;
  void CancelModalDialogs() override;
  void StartLookTimer() override;
  void EndWindow() override;

  void ShowPrompt(UINT commandId);
  void UpdateCommandStates();
  // The status bar's idle text: "N of M contacts" while a filter is on.
  void UpdateFilterStatus();

  AddressDoc& document_;
  CQuickDialCombo& searchBox_;
  zentalo::addressbook::CompanionPeer& companion_;
  CallerLookupCommand callerLookup_;
  CMainToolBar toolBar_;
  CMainStatusBar statusBar_;
  FilterBox filterBox_;
  CAddressView view_;
  zentalo::platform::OneShotTimer watchdog_{nullptr, kWatchdogTimer};
  zentalo::platform::OneShotTimer endTimer_{nullptr, kEndTimer};
  bool endsProgram_;
  FrameEnding ending_{*this};
  bool searchBoxFollows_ = false;
  std::string callHistoryPath_;
  std::unique_ptr<CRecentCallsWindow> recentCalls_;
  sync::SyncCommands* syncCommands_ = nullptr;
};

}  // namespace zentalo::addressbook
