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
  std::string message() const;
  // Reads the three keys' states again.
  void UpdateIndicators();

 private:
  zentalo::platform::StatusBar bar() const { return zentalo::platform::StatusBar(hwnd()); }

  std::string indicators_[3];
};

}  // namespace zentalo::addressbook
