#include "companion/app/win/tray_icon.h"

#include "companion/app/win/companion_ids.h"
#include "platform/application.h"
#include "platform/notify_icon.h"

namespace zentalo::companion {
namespace {

// How long the shell keeps a balloon up at most (it may shorten it).
constexpr UINT kBalloonTimeoutMs = 15000;
constexpr UINT kIconId = 1;

}  // namespace

UINT TaskbarCreatedMessage() {
  static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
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
  return platform::NotifyIcon(message, owner_, kIconId, WM_TRAY_NOTIFY, icon, tip);
}

void TrayIcon::Show(int iconId, const char* tip) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (removed_ || owner_ == nullptr) return;
  platform::ScopedIcon icon(static_cast<HICON>(LoadImageW(platform::Application::Instance(),
                                             MAKEINTRESOURCEW(iconId), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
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
  return platform::ShowNotifyBalloon(owner_, kIconId, title, text, kBalloonTimeoutMs);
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
