#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "addressbook/shell/recent_calls.h"
#include "addressbook/store/person.h"
#include "common/protocol/window_names.h"
#include "calls/win/call_history_files.h"
#include "platform/application.h"
#include "platform/one_shot_timer.h"
#include "platform/window.h"

namespace zentalo::addressbook {

// Zentalo's own Recent Calls window: a report list of the call history,
// newest first (Time, Direction, Name, Number), with "Add to Contacts" and
// "Clear" below it. Enter or a double click on a row dials its number
// again. While open it looks at the file's size and time twice a second
// and shows it again when either changed. The rows and their commands are
// RecentCalls'; this class only shows them.
class CRecentCallsWindow : public zentalo::platform::MessageMapped<CRecentCallsWindow>,
                           private zentalo::platform::MessageFilter {
 public:
  static constexpr const char* kClassName = zentalo::protocol::kRecentCallsWindowClass;
  static constexpr UINT_PTR kFollowTimer = 1;
  static constexpr UINT kFollowIntervalMs = 500;

  // `contacts` names the numbers (read at each reload); `actions` dials,
  // adds and asks.
  CRecentCallsWindow(std::string historyPath, const std::vector<Person>& contacts, RecentCallsActions& actions);
  ~CRecentCallsWindow() override;

  // Creates the window owned by `owner` the first time, reads the file and
  // brings the window forward with the newest row selected.
  bool Show(HWND owner);

  static const zentalo::platform::MessageMapEntry<CRecentCallsWindow> kMessageMap[];

 private:
  LRESULT OnCreate(WPARAM, LPARAM);
  LRESULT OnSize(WPARAM, LPARAM lParam);
  LRESULT OnTimer(WPARAM wParam, LPARAM);
  LRESULT OnClose(WPARAM, LPARAM);
  LRESULT OnSetFocus(WPARAM, LPARAM);
  LRESULT OnGetDispInfo(WPARAM, LPARAM lParam);
  LRESULT OnRowActivated(WPARAM, LPARAM);
  LRESULT OnAddToContacts(WPARAM, LPARAM);
  LRESULT OnClear(WPARAM, LPARAM);

  // Tab and Shift+Tab move between the list and the buttons, and Escape
  // closes, wherever the focus is inside the window.
  bool PreTranslate(MSG& message) override;

  // Reads the file again when its stamp changed (always when `force`).
  void Refresh(bool force);
  int SelectedRow() const;
  HWND Control(int id) const { return GetDlgItem(hwnd(), id); }

  zentalo::Win32CallHistoryFiles files_;
  CallHistory history_;
  const std::vector<Person>& contacts_;
  RecentCalls calls_;
  zentalo::platform::OneShotTimer follow_{nullptr, kFollowTimer};
};

}  // namespace zentalo::addressbook
