#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "companion/app/command_handler.h"
#include "companion/app/companion_log.h"
#include "companion/app/companion_state.h"
#include "companion/app/win/about_dlg.h"
#include "companion/app/win/device_watcher.h"
#include "companion/app/win/show_contacts.h"
#include "companion/app/win/incoming_call_watch.h"
#include "companion/app/win/tray_icon.h"
#include "companion/app/win/update_check.h"
#include "companion/bridge/win/softphone_dialer.h"
#include "companion/bridge/win/softphone_search.h"
#include "platform/dialog.h"
#include "platform/message_loop_wait.h"

// The companion's main window, "ZentaloPlugin - Call Status": never seen,
// found by the other programs by its title. It receives the command channel,
// the device watcher's messages, the tray's notifications and its own
// timers, and it owns the companion's state and log.
namespace zentalo::companion {

class CCallStatusDlg : public platform::MessageMapped<CCallStatusDlg, platform::Dialog>,
                       private CommandActions {
 public:
  static const platform::MessageMapEntry<CCallStatusDlg> kMessageMap[];

  // `programFolder` ends with its backslash (or is empty).
  explicit CCallStatusDlg(std::string programFolder);
  ~CCallStatusDlg() override;

  // Runs the window modally, owned by `owner`, until the companion closes.
  INT_PTR Run(HWND owner);

  // Safe from every thread.
  void LogEvent(const std::string& event) override;
  void HandleCommand(const std::string& text);

 private:
  LRESULT OnInitDialog(WPARAM, LPARAM);
  LRESULT OnCopyData(WPARAM, LPARAM lParam);
  LRESULT OnDeviceAdded(WPARAM, LPARAM);
  LRESULT OnDeviceRemoved(WPARAM, LPARAM);
  LRESULT OnTrayNotify(WPARAM, LPARAM lParam);
  LRESULT OnTaskbarCreated(WPARAM, LPARAM);
  LRESULT OnTimer(WPARAM timerId, LPARAM);
  LRESULT OnPaint(WPARAM, LPARAM);
  LRESULT OnClose(WPARAM, LPARAM);
  // Tray menu commands; IDCLOSE closes as WM_CLOSE does.
  LRESULT OnAbout(WPARAM, LPARAM);
  LRESULT OnHelp(WPARAM, LPARAM);
  LRESULT OnContacts(WPARAM, LPARAM);
  LRESULT OnUpdateCheck(WPARAM, LPARAM);
  LRESULT OnExit(WPARAM, LPARAM);
  LRESULT OnStateLineChanged(WPARAM, LPARAM);

  // Timer bodies. Finding and hooking the softphone, dialing and showing
  // the softphone arrive with the softphone support; until a softphone
  // window is held the poll timer only re-arms itself once a second.
  void OnSoftphonePollTimer();
  void OnDialStepTimer();
  void OnSoftphoneShowTimer();

  // CommandActions.
  void StartDialing() override;
  void StopDialing() override;
  void ShowContacts() override;
  bool OpenWithShell(const std::string& target) override;
  void SettleAddressBook() override;
  void ShowFailure(const std::string& message) override;

  // Tray menu commands.
  void ShowAbout();
  void ShowHelp();

  void PlaceOutOfSight();
  // Removes the hooks from the softphone's thread before closing.
  void ReleaseSoftphoneHooks();
  void CloseCompanion();

  // The start-up sequence after WM_DEVICE_ADDED, on its own thread.
  void StartStartupSequence();
  static DWORD WINAPI StartupSequenceMain(LPVOID self);
  void RunStartupSequence();

  void ShowStateLine(const std::string& line);

  const std::string programFolder_;
  CompanionState state_;
  CompanionLog log_;
  TrayIcon tray_;
  // Every long wait of this thread runs the message loop; closing ends
  // them all. Declared before the parts that wait.
  platform::MessageLoopWaits waits_;
  AddressBookOpener contacts_;
  UpdateCheck update_;
  bridge::SoftphoneHooking hooking_;
  // The About box while it is open (its modal run is on this thread).
  CAboutDlg* about_ = nullptr;
  DeviceWatcher watcher_;
  IncomingCallWatch incomingCalls_;
  // Dialing on the softphone's keypad, on DIAL_STEP_TIMER and
  // SOFTPHONE_SHOW_TIMER ticks.
  bridge::SoftphoneDialer dialer_;
  DWORD uiThreadId_ = 0;
  // The window's handle for the worker threads (hwnd() belongs to this one).
  std::atomic<HWND> window_{nullptr};

  // The newest state line, for WM_STATE_LINE_CHANGED.
  std::mutex stateLineMutex_;
  std::string stateLine_;

  std::mutex startupMutex_;
  std::vector<HANDLE> startupThreads_;
};

}  // namespace zentalo::companion
