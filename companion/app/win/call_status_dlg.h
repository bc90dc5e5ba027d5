#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "companion/app/win/companion_core.h"
#include "companion/app/win/link_start.h"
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
  // Zentalo's own: `linkDial` is dialed once the telephone is ready.
  INT_PTR Run(HWND owner, std::optional<LinkDialRequest> linkDial = std::nullopt);

 private:
  LRESULT OnInitDialog(WPARAM, LPARAM);
  LRESULT OnCopyData(WPARAM, LPARAM lParam);
  LRESULT OnTrayNotify(WPARAM, LPARAM lParam);
  LRESULT OnTimer(WPARAM timerId, LPARAM);
  LRESULT OnPaint(WPARAM, LPARAM);

  // Hands a message that carries nothing the core needs to `action`; the
  // message map names one instance per message or tray menu command.
  template <void (CompanionCore::*action)()>
  LRESULT Route(WPARAM, LPARAM) {
    (core_.*action)();
    return 0;
  }
  // The same for the actions that end the companion's modal run.
  template <void (CompanionCore::*action)()>
  LRESULT RouteAndEnd(WPARAM, LPARAM) {
    (core_.*action)();
    EndModal(0);
    return 0;
  }

  CompanionCore core_;
  std::optional<LinkDialRequest> linkDial_;
};

}  // namespace zentalo::companion
