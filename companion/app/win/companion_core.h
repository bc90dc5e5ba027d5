#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "calls/win/call_history_files.h"
#include "companion/app/address_book_opener.h"
#include "companion/app/command_handler.h"
#include "companion/app/companion_log.h"
#include "companion/app/companion_state.h"
#include "companion/app/link_dial.h"
#include "companion/app/win/about_dlg.h"
#include "companion/app/win/companion_ids.h"
#include "companion/app/win/address_book_peer.h"
#include "companion/app/win/device_watcher.h"
#include "companion/app/win/incoming_call_watch.h"
#include "companion/app/win/softphone_poll.h"
#include "companion/app/win/system_log_file.h"
#include "companion/app/win/tray_icon.h"
#include "companion/app/win/update_check.h"
#include "platform/system_code_page.h"
#include "companion/bridge/win/softphone_dialer.h"
#include "platform/message_loop_wait.h"
#include "platform/one_shot_timer.h"
#include "platform/worker_thread.h"

// The companion itself: its state and log, the tray icon, the waits of its
// user-interface thread, the address book as it sees it, and the
// subsystems (softphone poll, dialing, incoming calls, device watcher,
// update check). The call status window hands it every message; it carries
// out the commands.
namespace zentalo::companion {

class CompanionCore : private CommandActions,
                      private bridge::DialerActions,
                      private IncomingCallActions,
                      private OpenerActions,
                      private UpdateCheckActions,
                      private LinkDialActions {
 public:
  // `programFolder` ends with its backslash (or is empty).
  explicit CompanionCore(std::string programFolder);
  CompanionCore(const CompanionCore&) = delete;
  CompanionCore& operator=(const CompanionCore&) = delete;
  // Waits for the start-up sequences: they use the log, the state and the
  // tray icon.
  ~CompanionCore() override;

  // The call status window has been created (on the user-interface thread).
  void Begin(HWND window);
  // Safe from every thread.
  void LogEvent(const std::string& event) override;
  // A command text from the command channel.
  void HandleCommand(const std::string& text);
  // Zentalo's own: a /dial start that became the companion dials `command`
  // (DIAL and `number`) once the telephone is ready, or says why not.
  // After Begin.
  void DialWhenReady(const std::string& command, const std::string& number);
  // Zentalo's own: whether `text` is a command carried out now rather than
  // dropped (unknown, or gated while the telephone is not ready); the
  // channel's answer, by which a /dial start knows its DIAL was taken.
  bool AcceptsCommand(const std::string& text);

  void OnDeviceAdded();
  void OnDeviceRemoved();
  // The tray icon's mouse message.
  void OnTrayNotify(UINT mouseMessage);
  void OnTaskbarCreated() { tray_.Restore(); }
  void OnTimer(UINT_PTR id);
  // A worker logged: the state line control takes the newest line.
  void OnStateLineChanged();

  // Tray menu commands.
  void ShowAbout();
  void ShowHelp();
  void ShowContacts() override;
  // Zentalo's own: the address book shown (started if need be) with its
  // Recent Calls window; the tray menu and a click on the caller balloon.
  void ShowRecentCalls();
  void CheckForUpdate();
  // Exit: logged, then closing as Close does.
  void Exit();
  // WM_CLOSE. The window ends its modal run afterwards.
  void Close();

 private:
  // CommandActions.
  void StartDialing() override;
  void StopDialing() override;
  bool OpenWithShell(const std::string& target) override;
  void SettleAddressBook() override;
  void ShowFailure(const std::string& message) override;

  // bridge::DialerActions.
  void ShowDialNumber(const std::string& number) override;
  HWND HeldSoftphone() override;
  const phone::PhoneRegion& HomeLine() override;
  void HideAddressBook() override;

  // IncomingCallActions (LogEvent above).
  bool Pause(unsigned milliseconds) override;
  void EndDialForIncomingCall() override;
  void RecordIncomingCall(const std::string& number, const std::string& name) override;

  // OpenerActions (Pause above).
  std::string UserId() override;
  bool Ready() override;
  void ContactsRequestDone() override;

  // LinkDialActions (companion_links.cpp).
  bool TelephoneReady() override;
  void HandleDialCommand(const std::string& text) override;
  void ReportNotReady(const std::string& message) override;
  void StartLookTimer(unsigned milliseconds) override;
  bool OnLinkDialTimer(UINT_PTR id);
  // Zentalo's own call history, beside the address book's contact file.
  void RecordCall(CallDirection direction, const std::string& number, const std::string& name);

  void PlaceOutOfSight();
  void ShowStateLine(const std::string& line);
  // The start-up sequence after WM_DEVICE_ADDED, on its own thread.
  void StartStartupSequence();
  void RunStartupSequence();

  const std::string programFolder_;
  CompanionState state_;
  SystemLogFile logFile_;
  CompanionLog log_;
  TrayIcon tray_;
  // Every long wait of this thread runs the message loop; closing ends
  // them all. Declared before the parts that wait.
  platform::MessageLoopWaits waits_;
  AddressBookPeer addressBook_;
  AddressBookOpener contacts_;
  UpdateCheck update_;
  // The About box while it is open (its modal run is on this thread).
  CAboutDlg* about_ = nullptr;
  DeviceWatcher watcher_;
  IncomingCallWatch incomingCalls_;
  SoftphonePoll poll_;
  bridge::SoftphoneDialer dialer_;
  platform::OneShotTimer linkDialTimer_{nullptr, kLinkDialTimerId};
  PendingLinkDial linkDial_{*this};
  zentalo::Win32CallHistoryFiles historyFiles_;
  DWORD uiThreadId_ = 0;
  // The call status window, for the worker threads too.
  std::atomic<HWND> window_{nullptr};

  // The newest state line, for WM_STATE_LINE_CHANGED.
  std::mutex stateLineMutex_;
  std::string stateLine_;

  std::mutex startupMutex_;
  std::vector<std::unique_ptr<platform::WorkerThread>> startupThreads_;

  // Held while closing is marked and "ProgramClose" written, and while a
  // start-up sequence checks it and announces the telephone: a sequence
  // started just before the close writes nothing after that line and
  // shows no tray icon once it is gone.
  std::mutex closeMutex_;
  bool closing_ = false;
};

}  // namespace zentalo::companion
