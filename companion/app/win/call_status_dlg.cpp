#include "companion/app/win/call_status_dlg.h"

#include <objbase.h>
#include <shellapi.h>

#include "common/command_text.h"
#include "common/protocol/verbs.h"
#include "common/win/command_channel.h"
#include "companion/app/address_book_launch.h"
#include "companion/app/state_line.h"
#include "companion/app/win/companion_ids.h"
#include "companion/app/win/system_info.h"
#include "companion/app/win/tray_menu.h"
#include "companion/bridge/softphone_rules.h"
#include "keyrelay/keyrelay.h"
#include "platform/message_box.h"
#include "resources/zentaloplugin_resource.h"

namespace zentalo::companion {
namespace {

constexpr char kNotReadyTip[] = "ZentaloPlugin (Please plug in and start MJ)";
constexpr char kInitializingTip[] = "ZentaloPlugin (Initializing)";
constexpr char kReadyTip[] = "ZentaloPlugin (Ready)";

static_assert(DIAL_STEP_TIMER == bridge::kDialStepTimerId && SOFTPHONE_SHOW_TIMER == bridge::kSoftphoneShowTimerId,
              "the dialer sets the call status window's own dialing timers");

}  // namespace

const platform::MessageMapEntry<CCallStatusDlg> CCallStatusDlg::kMessageMap[] = {
    {WM_INITDIALOG, &CCallStatusDlg::OnInitDialog},
    {WM_COPYDATA, &CCallStatusDlg::OnCopyData},
    {WM_DEVICE_ADDED, &CCallStatusDlg::OnDeviceAdded},
    {WM_DEVICE_REMOVED, &CCallStatusDlg::OnDeviceRemoved},
    {WM_TRAY_NOTIFY, &CCallStatusDlg::OnTrayNotify},
    platform::OnRegisteredMessage<CCallStatusDlg>(&TaskbarCreatedMessage, &CCallStatusDlg::OnTaskbarCreated),
    {WM_TIMER, &CCallStatusDlg::OnTimer},
    {WM_PAINT, &CCallStatusDlg::OnPaint},
    {WM_CLOSE, &CCallStatusDlg::OnClose},
    platform::OnCommandId<CCallStatusDlg>(ID_TRAY_ABOUT, &CCallStatusDlg::OnAbout),
    platform::OnCommandId<CCallStatusDlg>(ID_TRAY_HELP, &CCallStatusDlg::OnHelp),
    platform::OnCommandId<CCallStatusDlg>(ID_TRAY_CONTACTS, &CCallStatusDlg::OnContacts),
    platform::OnCommandId<CCallStatusDlg>(ID_TRAY_UPDATE_CHECK, &CCallStatusDlg::OnUpdateCheck),
    platform::OnCommandId<CCallStatusDlg>(ID_TRAY_EXIT, &CCallStatusDlg::OnExit),
    platform::OnCommandId<CCallStatusDlg>(IDCLOSE, &CCallStatusDlg::OnClose),
    {WM_STATE_LINE_CHANGED, &CCallStatusDlg::OnStateLineChanged},
    {0, nullptr},
};

CCallStatusDlg::CCallStatusDlg(std::string programFolder)
    : programFolder_(std::move(programFolder)),
      log_(state_, &ReadLocalTime),
      contacts_(programFolder_, waits_,
                {[this] { return state_.UserId(); }, [this] { return state_.IsReady(); },
                 [this] { LogEvent("ContactsRequest"); }}),
      update_(programFolder_, waits_, [this](const std::string& event) { LogEvent(event); }),
      hooking_(bridge::KeyrelayHooking(GetCommandLineA(), [this](int ms) { return waits_.Pause(ms); })),
      watcher_(state_, log_),
      incomingCalls_(state_, tray_, programFolder_, [this](const std::string& event) { LogEvent(event); },
                     [this](int ms) { return waits_.Pause(static_cast<DWORD>(ms)); }),
      dialer_({[this] { return state_.Snapshot().dialNumber; },
               [this](const std::string& number) {
                 state_.Update([&](StateFields& fields) { fields.dialNumber = number; });
               },
               [this] { return static_cast<HWND>(state_.softphoneWindow.load()); }}) {
  log_.SetPath(programFolder_ + kLogFileName);
  log_.SetStateLineSink([this](const std::string& line) { ShowStateLine(line); });
}

CCallStatusDlg::~CCallStatusDlg() {
  // Start-up sequences use the log, the state and the tray icon.
  std::lock_guard<std::mutex> lock(startupMutex_);
  for (HANDLE thread : startupThreads_) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
}

INT_PTR CCallStatusDlg::Run(HWND owner) {
  uiThreadId_ = GetCurrentThreadId();
  return RunModal(IDD_CALL_STATUS, owner);
}

void CCallStatusDlg::LogEvent(const std::string& event) { log_.LogEvent(event); }

void CCallStatusDlg::HandleCommand(const std::string& text) {
  incomingCalls_.ObserveCommand(text);
  companion::HandleCommand(text, state_, *this);
}

void CCallStatusDlg::ShowStateLine(const std::string& line) {
  {
    std::lock_guard<std::mutex> lock(stateLineMutex_);
    stateLine_ = line;
  }
  HWND window = window_.load();
  if (window == nullptr) return;
  if (GetCurrentThreadId() == uiThreadId_) {
    SetDlgItemTextA(window, IDC_STATE_LINE, line.c_str());
  } else {
    // A worker holds the log's lock here; sending to the window could wait
    // for a user-interface thread that is itself waiting to log.
    PostMessageA(window, WM_STATE_LINE_CHANGED, 0, 0);
  }
}

LRESULT CCallStatusDlg::OnStateLineChanged(WPARAM, LPARAM) {
  std::string line;
  {
    std::lock_guard<std::mutex> lock(stateLineMutex_);
    line = stateLine_;
  }
  SetDlgItemTextA(hwnd(), IDC_STATE_LINE, line.c_str());
  return 0;
}

LRESULT CCallStatusDlg::OnInitDialog(WPARAM, LPARAM) {
  window_ = hwnd();
  dialer_.SetTimerWindow(hwnd());
  tray_.Attach(hwnd());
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
  SetTimer(hwnd(), SOFTPHONE_POLL_TIMER, 1, nullptr);
  watcher_.Start(hwnd());
  return FALSE;  // no control takes the focus: the window is never seen
}

void CCallStatusDlg::PlaceOutOfSight() {
  RECT rect{};
  GetWindowRect(hwnd(), &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const int x = GetSystemMetrics(SM_CXSCREEN) - width - 10;
  const int y = GetSystemMetrics(SM_CYSCREEN) - height - 50;
  SetWindowPos(hwnd(), HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  const LONG_PTR exStyle = GetWindowLongPtrA(hwnd(), GWL_EXSTYLE);
  SetWindowLongPtrA(hwnd(), GWL_EXSTYLE, exStyle & ~static_cast<LONG_PTR>(WS_EX_APPWINDOW));
}

LRESULT CCallStatusDlg::OnPaint(WPARAM, LPARAM) {
  // Never seen: whenever the window would be drawn it hides instead.
  ValidateRect(hwnd(), nullptr);
  ShowWindow(hwnd(), SW_HIDE);
  return 0;
}

LRESULT CCallStatusDlg::OnCopyData(WPARAM, LPARAM lParam) {
  HandleCommand(ReadCommandText(lParam));
  return TRUE;
}

LRESULT CCallStatusDlg::OnDeviceAdded(WPARAM, LPARAM) {
  tray_.Show(IDI_ZENTALOPLUGIN_INITIALIZING, kInitializingTip);
  StartStartupSequence();
  std::string version;
  if (ReadSoftphoneVersion(&version)) {
    state_.Update([&](StateFields& fields) { fields.softphoneVersion = version; });
  }
  LogEvent("DeviceAdded");
  return 0;
}

LRESULT CCallStatusDlg::OnDeviceRemoved(WPARAM, LPARAM) {
  ShowWindow(hwnd(), SW_HIDE);
  if (HWND addressBook = FindAddressBookWindow()) {
    SendCommand(addressBook, BuildCommandText(protocol::verb::kClose), 0);
  }
  state_.Update([](StateFields& fields) {
    fields.dialNumber.clear();
    fields.incomingCall = 0;
    fields.reservedCs = 0;
    fields.reservedOf = 0;
    fields.productId = 0;
    // The watcher has cleared it before posting; clearing it here as well
    // keeps the gate shut whenever the telephone is reported gone.
    fields.ready = false;
  });
  tray_.Show(IDI_ZENTALOPLUGIN_NOT_READY, kNotReadyTip);
  LogEvent("DeviceRemoved");
  return 0;
}

LRESULT CCallStatusDlg::OnTrayNotify(WPARAM, LPARAM lParam) {
  switch (static_cast<UINT>(lParam)) {
    case WM_LBUTTONDBLCLK:
      if (state_.IsReady()) ShowContacts();
      break;
    case WM_RBUTTONUP:
      ShowTrayMenu(hwnd(), state_.IsReady());
      break;
    default:
      break;
  }
  return 0;
}

LRESULT CCallStatusDlg::OnTaskbarCreated(WPARAM, LPARAM) {
  tray_.Restore();
  return 0;
}

LRESULT CCallStatusDlg::OnTimer(WPARAM timerId, LPARAM) {
  // One-shot timers: each body re-arms its own when it wants another tick.
  KillTimer(hwnd(), timerId);
  switch (timerId) {
    case SOFTPHONE_POLL_TIMER:
      OnSoftphonePollTimer();
      break;
    case DIAL_STEP_TIMER:
      OnDialStepTimer();
      break;
    case SOFTPHONE_SHOW_TIMER:
      OnSoftphoneShowTimer();
      break;
    default:
      break;
  }
  return 0;
}

void CCallStatusDlg::OnSoftphonePollTimer() {
  const HWND held = bridge::PollSoftphone(
      hwnd(), static_cast<HWND>(state_.softphoneWindow.load()), hooking_,
      [this](HWND window) { state_.softphoneWindow = window; },
      [this](const std::string& event) { LogEvent(event); });
  // The companion closed while the hook tries waited.
  if (waits_.abandoned()) return;
  if (held != nullptr) incomingCalls_.Tick(hwnd());
  if (waits_.abandoned()) return;
  SetTimer(hwnd(), SOFTPHONE_POLL_TIMER, bridge::NextPollPeriodMs(held != nullptr), nullptr);
}

void CCallStatusDlg::OnDialStepTimer() { dialer_.OnStepTimer(); }

void CCallStatusDlg::OnSoftphoneShowTimer() { dialer_.OnShowTimer(); }

void CCallStatusDlg::StartDialing() { dialer_.Start(); }

void CCallStatusDlg::StopDialing() { dialer_.Stop(); }

void CCallStatusDlg::ShowContacts() { contacts_.Open(); }

bool CCallStatusDlg::OpenWithShell(const std::string& target) {
  const HINSTANCE result = ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

void CCallStatusDlg::SettleAddressBook() {
  HWND addressBook = FindAddressBookWindow();
  if (addressBook == nullptr) return;
  SetWindowPos(addressBook, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  ShowWindow(addressBook, SW_HIDE);
}

void CCallStatusDlg::ShowFailure(const std::string& message) {
  platform::ShowMessageBox(hwnd(), message, kProgramName, MB_OK);
}

LRESULT CCallStatusDlg::OnClose(WPARAM, LPARAM) {
  CloseCompanion();
  return 0;
}

LRESULT CCallStatusDlg::OnAbout(WPARAM, LPARAM) {
  ShowAbout();
  return 0;
}

LRESULT CCallStatusDlg::OnHelp(WPARAM, LPARAM) {
  ShowHelp();
  return 0;
}

LRESULT CCallStatusDlg::OnContacts(WPARAM, LPARAM) {
  ShowContacts();
  return 0;
}

LRESULT CCallStatusDlg::OnUpdateCheck(WPARAM, LPARAM) {
  update_.Run(hwnd());
  return 0;
}

LRESULT CCallStatusDlg::OnExit(WPARAM, LPARAM) {
  LogEvent("ExitRequest");
  CloseCompanion();
  return 0;
}

void CCallStatusDlg::ShowAbout() {
  if (about_ != nullptr) about_->Close();
  CAboutDlg about;
  about_ = &about;
  about.Run(hwnd());
  // Logged when the user closed it; not when a newer About or the
  // companion's own closing (after "ProgramClose") ended it.
  if (about_ == &about) {
    about_ = nullptr;
    LogEvent("AboutRequest");
  }
}

void CCallStatusDlg::ShowHelp() {
  const std::string page = programFolder_ + "help.html";
  // A missing page is the shell's to report, or not: nothing is shown here.
  ShellExecuteA(nullptr, "open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  LogEvent("HelpRequest");
}

void CCallStatusDlg::ReleaseSoftphoneHooks() { clearMyHook(0); }

void CCallStatusDlg::CloseCompanion() {
  // A wait under way (an update request, hook tries, a starting address
  // book) ends without carrying on once this returns.
  waits_.AbandonAll();
  ReleaseSoftphoneHooks();
  if (about_ != nullptr) {
    about_->Close();
    about_ = nullptr;
  }
  watcher_.RequestStop();
  LogEvent("ProgramClose");
  tray_.Remove();
  KillTimer(hwnd(), SOFTPHONE_POLL_TIMER);
  dialer_.Cancel();
  EndModal(0);
}

void CCallStatusDlg::StartStartupSequence() {
  std::lock_guard<std::mutex> lock(startupMutex_);
  // Forget the sequences that have ended.
  for (auto it = startupThreads_.begin(); it != startupThreads_.end();) {
    if (WaitForSingleObject(*it, 0) == WAIT_OBJECT_0) {
      CloseHandle(*it);
      it = startupThreads_.erase(it);
    } else {
      ++it;
    }
  }
  if (HANDLE thread = CreateThread(nullptr, 0, &CCallStatusDlg::StartupSequenceMain, this, 0, nullptr)) {
    startupThreads_.push_back(thread);
  }
}

DWORD WINAPI CCallStatusDlg::StartupSequenceMain(LPVOID self) {
  // The shell may hand the open to extensions that need COM.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  static_cast<CCallStatusDlg*>(self)->RunStartupSequence();
  if (SUCCEEDED(com)) CoUninitialize();
  return 0;
}

void CCallStatusDlg::RunStartupSequence() {
  LogEvent("DataFilePath:" + programFolder_);
  state_.SetReady(true);
  tray_.Show(IDI_ZENTALOPLUGIN_READY, kReadyTip);
  if (FindAddressBookWindow() == nullptr) {
    const std::string program = programFolder_ + kAddressBookProgram;
    const std::string parameters = AddressBookParameters(state_.UserId());
    ShellExecuteA(nullptr, "open", program.c_str(), parameters.c_str(), nullptr, SW_HIDE);
  }
}

}  // namespace zentalo::companion
