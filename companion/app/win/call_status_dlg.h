#pragma once

#include <windows.h>

#include <string>

#include "companion/app/win/companion_core.h"
#include "platform/dialog.h"

// The companion's main window, "ZentaloPlugin - Call Status": never seen,
// found by the other programs by its title. It receives the command channel,
// the device watcher's messages, the tray's notifications and the timers,
// and hands each to the companion's core.
namespace zentalo::companion {

class CCallStatusDlg : public platform::MessageMapped<CCallStatusDlg, platform::Dialog> {
 public:
  static const platform::MessageMapEntry<CCallStatusDlg> kMessageMap[];

  // `programFolder` ends with its backslash (or is empty).
  explicit CCallStatusDlg(std::string programFolder) : core_(std::move(programFolder)) {}

  // Runs the window modally, owned by `owner`, until the companion closes.
  INT_PTR Run(HWND owner);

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

  CompanionCore core_;
};

}  // namespace zentalo::companion
