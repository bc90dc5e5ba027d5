#include "companion/app/win/companion_core.h"

#include <shellapi.h>

#include "companion/app/address_book_launch.h"
#include "companion/app/state_line.h"
#include "companion/app/win/companion_ids.h"
#include "companion/app/win/system_info.h"
#include "companion/app/win/tray_menu.h"
#include "common/win/program_settings.h"
#include "keyrelay/keyrelay.h"
#include "platform/controls/control.h"
#include "platform/message_box.h"
#include "platform/shell_open.h"
#include "resources/zentaloplugin_resource.h"

namespace zentalo::companion {
namespace {

constexpr char kNotReadyTip[] = "ZentaloPlugin (Please plug in and start MJ)";

}  // namespace

CompanionCore::CompanionCore(std::string programFolder)
    : programFolder_(std::move(programFolder)),
      log_(state_, &ReadLocalTime, logFile_, platform::TheSystemCodePage()),
      addressBook_(programFolder_),
      contacts_(addressBook_, *this),
      update_(programFolder_, waits_, *this),
      watcher_(state_, log_),
      incomingCalls_(state_, tray_, addressBook_, programFolder_, *this),
      poll_(state_, waits_, incomingCalls_, *this),
      dialer_(*this) {
  log_.SetPath(programFolder_ + kLogFileName);
  log_.SetStateLineSink([this](const std::string& line) { ShowStateLine(line); });
}

void CompanionCore::Begin(HWND window) {
  uiThreadId_ = GetCurrentThreadId();
  window_ = window;
  dialer_.SetTimerWindow(window);
  linkDialTimer_.SetWindow(window);
  tray_.Attach(window);
  tray_.Show(IDI_ZENTALOPLUGIN_NOT_READY, kNotReadyTip);
  PlaceOutOfSight();

  // Dialing clicks and incoming calls are timed to the millisecond.
  SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);

  const std::string windowsVersion = WindowsVersionText();
  state_.Update([&](StateFields& fields) { fields.windowsVersion = windowsVersion; });

  // Gives a softphone started in the same logon a moment to come up.
  Sleep(1000);

  log_.Empty();
  LogEvent("ProgramStart");
  poll_.Start(window);
  watcher_.Start(window);
}

void CompanionCore::PlaceOutOfSight() {
  const HWND window = window_.load();
  RECT rect{};
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const int x = GetSystemMetrics(SM_CXSCREEN) - width - 10;
  const int y = GetSystemMetrics(SM_CYSCREEN) - height - 50;
  SetWindowPos(window, HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
  SetWindowLongPtrW(window, GWL_EXSTYLE, exStyle & ~static_cast<LONG_PTR>(WS_EX_APPWINDOW));
}

void CompanionCore::LogEvent(const std::string& event) { log_.LogEvent(event); }

void CompanionCore::HandleCommand(const std::string& text) {
  addressBook_.ObserveCommand(text);
  companion::HandleCommand(text, state_, *this);
}

void CompanionCore::ShowStateLine(const std::string& line) {
  {
    std::lock_guard<std::mutex> lock(stateLineMutex_);
    stateLine_ = line;
  }
  HWND window = window_.load();
  if (window == nullptr) return;
  if (GetCurrentThreadId() == uiThreadId_) {
    platform::Control(GetDlgItem(window, IDC_STATE_LINE)).SetText(line);
  } else {
    // A worker holds the log's lock here; sending to the window could wait
    // for a user-interface thread that is itself waiting to log.
    PostMessageW(window, WM_STATE_LINE_CHANGED, 0, 0);
  }
}

void CompanionCore::OnStateLineChanged() {
  std::string line;
  {
    std::lock_guard<std::mutex> lock(stateLineMutex_);
    line = stateLine_;
  }
  platform::Control(GetDlgItem(window_.load(), IDC_STATE_LINE)).SetText(line);
}

void CompanionCore::OnTrayNotify(UINT mouseMessage) {
  switch (mouseMessage) {
    case WM_LBUTTONDBLCLK:
      if (state_.IsReady()) ShowContacts();
      break;
    case WM_RBUTTONUP:
      ShowTrayMenu(window_.load(), state_.IsReady());
      break;
    case NIN_BALLOONUSERCLICK:
      // The only balloon is the caller's: Zentalo's own Recent Calls.
      if (state_.IsReady()) ShowRecentCalls();
      break;
    default:
      break;
  }
}

void CompanionCore::OnTimer(UINT_PTR id) {
  // Each subsystem knows its own one-shot timers.
  if (poll_.OnTimer(id)) return;
  if (OnLinkDialTimer(id)) return;
  dialer_.OnTimer(id);
}

void CompanionCore::StartDialing() {
  const std::string number = state_.Snapshot().dialNumber;
  dialer_.Start(number);
  // Zentalo's own: every dial goes into the call history. The Recent Calls
  // window names the number from the contacts as they are when it shows.
  RecordCall(CallDirection::kOutgoing, number, std::string());
}

void CompanionCore::RecordIncomingCall(const std::string& number, const std::string& name) {
  RecordCall(CallDirection::kIncoming, number, name);
}

void CompanionCore::RecordCall(CallDirection direction, const std::string& number, const std::string& name) {
  const LocalTime now = ReadLocalTime();
  const CallRecord record{FormatCallTime(now.year, now.month, now.day, now.hour, now.minute, now.second),
                          direction, number, name};
  CallHistory history(historyFiles_, CallHistoryPathFor(programFolder_, AddressBookUserId(state_.UserId())));
  switch (history.Record(record)) {
    case RecordResult::kRecorded:
      break;
    case RecordResult::kNotWritten:
      // A locked or read-only file costs the line, never the call.
      LogEvent("CallHistoryNotWritten");
      break;
    case RecordResult::kNumberTooLong:
      // Kept cut, it would call somebody else from Recent Calls.
      LogEvent("CallHistoryNumberTooLong");
      break;
  }
}

void CompanionCore::StopDialing() { dialer_.Stop(); }

void CompanionCore::ShowContacts() { contacts_.Open(); }

void CompanionCore::ShowRecentCalls() {
  if (!state_.IsReady()) return;
  contacts_.Open();
  addressBook_.ShowRecentCalls();
}

bool CompanionCore::OpenWithShell(const std::string& target) {
  return platform::OpenWithShell(target);
}

void CompanionCore::SettleAddressBook() { addressBook_.Hide(); }

void CompanionCore::ShowFailure(const std::string& message) {
  platform::ShowMessageBox(window_.load(), message, kProgramName, MB_OK);
}

void CompanionCore::ShowDialNumber(const std::string& number) {
  state_.Update([&](StateFields& fields) { fields.dialNumber = number; });
}

HWND CompanionCore::HeldSoftphone() { return static_cast<HWND>(state_.softphoneWindow.load()); }

void CompanionCore::HideAddressBook() { addressBook_.Hide(); }

// Read at every dial, so that a changed setting counts from the next one.
const phone::PhoneRegion& CompanionCore::HomeLine() {
  return settings::ReadHomeLine(programFolder_);
}

bool CompanionCore::Pause(unsigned milliseconds) { return waits_.Pause(milliseconds); }

void CompanionCore::EndDialForIncomingCall() { dialer_.StopForIncomingCall(); }

std::string CompanionCore::UserId() { return state_.UserId(); }

bool CompanionCore::Ready() { return state_.IsReady(); }

void CompanionCore::ContactsRequestDone() { LogEvent("ContactsRequest"); }

void CompanionCore::CheckForUpdate() { update_.Run(window_.load()); }

void CompanionCore::ShowAbout() {
  if (about_ != nullptr) about_->Close();
  CAboutDlg about;
  about_ = &about;
  about.Run(window_.load());
  // Logged when the user closed it; not when a newer About or the
  // companion's own closing (after "ProgramClose") ended it.
  if (about_ == &about) {
    about_ = nullptr;
    LogEvent("AboutRequest");
  }
}

void CompanionCore::ShowHelp() {
  const std::string page = programFolder_ + "help.html";
  // A missing page is the shell's to report, or not: nothing is shown here.
  platform::OpenWithShell(page);
  LogEvent("HelpRequest");
}

void CompanionCore::Exit() {
  LogEvent("ExitRequest");
  Close();
}

void CompanionCore::Close() {
  // A wait under way (an update request, hook tries, a starting address
  // book, an incoming call's) ends without carrying on once this returns.
  waits_.AbandonAll();
  // The hooks leave the softphone's thread before the companion goes.
  clearMyHook(0);
  if (about_ != nullptr) {
    about_->Close();
    about_ = nullptr;
  }
  watcher_.RequestStop();
  {
    const std::lock_guard<std::mutex> lock(closeMutex_);
    closing_ = true;
    LogEvent("ProgramClose");
    tray_.Remove();
  }
  poll_.Stop();
  dialer_.Cancel();
  linkDial_.Cancel();
  linkDialTimer_.Stop();
}

}  // namespace zentalo::companion
