#include "companion/app/win/tray_icon.h"

#include <shellapi.h>

#include <cstring>

#include "companion/app/win/companion_ids.h"
#include "platform/application.h"

namespace zentalo::companion {
namespace {

// How long the shell keeps a balloon up at most (it may shorten it).
constexpr UINT kBalloonTimeoutMs = 15000;

}  // namespace

UINT TaskbarCreatedMessage() {
  static const UINT message = RegisterWindowMessageA("TaskbarCreated");
  return message;
}

TrayIcon::~TrayIcon() {
  Remove();
}

void TrayIcon::Attach(HWND owner) {
  std::lock_guard<std::mutex> lock(mutex_);
  owner_ = owner;
}

bool TrayIcon::Notify(DWORD message, HICON icon, const char* tip) {
  NOTIFYICONDATAA data;
  std::memset(&data, 0, sizeof data);
  // The basic record: every shell understands it.
  data.cbSize = NOTIFYICONDATAA_V1_SIZE;
  data.hWnd = owner_;
  data.uID = 1;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = WM_TRAY_NOTIFY;
  data.hIcon = icon;
  if (tip != nullptr) lstrcpynA(data.szTip, tip, 64);
  return Shell_NotifyIconA(message, &data) != FALSE;
}

void TrayIcon::Show(int iconId, const char* tip) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (removed_ || owner_ == nullptr) return;
  platform::ScopedIcon icon(static_cast<HICON>(LoadImageA(platform::Application::Instance(),
                                             MAKEINTRESOURCEA(iconId), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), 0)));
  if (added_) Notify(NIM_DELETE, nullptr, nullptr);
  // Kept even when the shell refuses it (no notification area yet at
  // logon): "TaskbarCreated" brings it in later.
  Notify(NIM_ADD, icon.get(), tip);
  added_ = true;
  icon_ = std::move(icon);
  iconId_ = iconId;
  tip_ = tip != nullptr ? tip : "";
}

bool TrayIcon::Restore() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!added_ || removed_) return false;
  // The message also comes when the taskbar merely changed and still has
  // the icon: then it is brought up to date instead.
  return Notify(NIM_ADD, icon_.get(), tip_.c_str()) || Notify(NIM_MODIFY, icon_.get(), tip_.c_str());
}

int TrayIcon::ShownIconId() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return added_ && !removed_ ? iconId_ : 0;
}

std::string TrayIcon::ShownTip() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return added_ && !removed_ ? tip_ : std::string();
}

bool TrayIcon::ShowBalloon(const std::string& title, const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!added_ || removed_) return false;
  NOTIFYICONDATAA data;
  std::memset(&data, 0, sizeof data);
  // The balloon fields came with the second version of the record.
  data.cbSize = NOTIFYICONDATAA_V2_SIZE;
  data.hWnd = owner_;
  data.uID = 1;
  data.uFlags = NIF_INFO;
  lstrcpynA(data.szInfoTitle, title.c_str(), sizeof data.szInfoTitle);
  lstrcpynA(data.szInfo, text.c_str(), sizeof data.szInfo);
  data.uTimeout = kBalloonTimeoutMs;
  data.dwInfoFlags = NIIF_INFO;
  return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

void TrayIcon::Remove() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (added_) Notify(NIM_DELETE, nullptr, nullptr);
  added_ = false;
  removed_ = true;
  icon_.reset();
  iconId_ = 0;
  tip_.clear();
}

}  // namespace zentalo::companion
