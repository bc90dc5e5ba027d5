#pragma once

#include <windows.h>

#include <mutex>
#include <string>

// The companion's notification-area icon (identifier 1). The user-interface
// thread and the start-up sequence both change it, so changes are serialised.
namespace zentalo::companion {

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

 private:
  bool Notify(DWORD message, HICON icon, const char* tip);
  std::mutex mutex_;
  HWND owner_ = nullptr;
  HICON icon_ = nullptr;
  bool added_ = false;
  bool removed_ = false;
};

}  // namespace zentalo::companion
