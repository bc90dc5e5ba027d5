#pragma once

#include <windows.h>

#include <mutex>
#include <string>

#include "platform/scoped_handle.h"

// The companion's notification-area icon (identifier 1). The user-interface
// thread and the start-up sequence both change it, so changes are serialised.
namespace zentalo::companion {

// The message Explorer broadcasts to every top-level window when it starts
// again: the notification area then holds no icon.
UINT TaskbarCreatedMessage();

class TrayIcon {
 public:
  TrayIcon() = default;
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;
  ~TrayIcon();

  void Attach(HWND owner);
  // The first call adds the icon; every later one removes it and adds it
  // again with the new icon and tip.
  void Show(int iconId, const char* tip);
  // A notification balloon at the icon: `title` (63 characters at most)
  // over `text` (255 at most), longer ones cut. False when the icon is not
  // in the notification area or the shell refused the balloon.
  bool ShowBalloon(const std::string& title, const std::string& text);
  // Removes the icon for good: later Show calls (a start-up sequence still
  // running while the companion closes) no longer bring it back.
  void Remove();
  // Puts the icon back as it was last shown, icon and tip, after the shell
  // lost it: Explorer restarted and broadcast "TaskbarCreated". Nothing
  // when the icon was never shown or was removed. True when the shell has
  // the icon afterwards.
  bool Restore();

  // What the icon shows (0 and an empty tip when it shows nothing).
  int ShownIconId() const;
  std::string ShownTip() const;

 private:
  bool Notify(DWORD message, HICON icon, const char* tip);
  mutable std::mutex mutex_;
  HWND owner_ = nullptr;
  platform::ScopedIcon icon_;
  int iconId_ = 0;
  std::string tip_;
  bool added_ = false;
  bool removed_ = false;
};

}  // namespace zentalo::companion
