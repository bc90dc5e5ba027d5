#pragma once

#include <windows.h>

#include <string>

#include "platform/controls/status_bar.h"
#include "platform/window.h"

namespace zentalo::addressbook {

// The status bar: the message pane ("Ready", or the prompt of the command
// under the pointer), then the caps lock, num lock and scroll lock
// indicators, each showing its text while its key is on.
class CMainStatusBar : public zentalo::platform::Window {
 public:
  bool Create(HWND frame);
  // Fits the bar to its frame; returns its height.
  int Layout();
  void SetMessage(const std::string& text);
  void ShowIdleMessage();
  // Zentalo's own: the text shown instead of "Ready" while a filter is on
  // ("3 of 120 contacts"); empty for "Ready". Shown at once when it changed.
  void SetIdleText(const std::string& text);
  // Zentalo's own sync: what it says ("Synced 14:05"), shown instead of
  // "Ready" when no filter is on; empty for none.
  void SetSyncText(const std::string& text);
  std::string message() const;
  // Reads the three keys' states again.
  void UpdateIndicators();

 private:
  zentalo::platform::StatusBar bar() const { return zentalo::platform::StatusBar(hwnd()); }

  std::string indicators_[3];
  std::string idleText_;
  std::string syncText_;
};

}  // namespace zentalo::addressbook
