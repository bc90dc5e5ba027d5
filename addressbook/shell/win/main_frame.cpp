#include "addressbook/shell/win/main_frame.h"

#include <string>

#include "addressbook/shell/win/caller_lookup_command.h"
#include "common/command_text.h"
#include "common/verbs.h"
#include "common/win/command_channel.h"

const zentalo::platform::MessageMapEntry<CMainFrame> CMainFrame::kMessageMap[] = {
    {WM_CREATE, &CMainFrame::OnCreate},
    {WM_CLOSE, &CMainFrame::OnClose},
    {WM_TIMER, &CMainFrame::OnTimer},
    {WM_COPYDATA, &CMainFrame::OnCopyData},
    {WM_QUERYENDSESSION, &CMainFrame::OnQueryEndSession},
    {WM_DESTROY, &CMainFrame::OnDestroy},
    {0, nullptr},
};

CMainFrame::CMainFrame(CAddressDoc& document, bool endsProgram)
    : document_(document), endsProgram_(endsProgram) {}

bool CMainFrame::CreateHidden() {
  return Create(kClassName, zentalo::kAddressBookWindowTitle, WS_OVERLAPPEDWINDOW, 0, CW_USEDEFAULT,
                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
}

LRESULT CMainFrame::OnCreate(WPARAM, LPARAM) {
  // The toolbar, the status bar and the quick-dial search box are created
  // here, in that order, before the watchdog starts. Until the search box
  // exists the watchdog starts unconditionally.
  SetTimer(hwnd(), kWatchdogTimer, kWatchdogFirstCheckMs, nullptr);
  return 0;
}

LRESULT CMainFrame::OnClose(WPARAM, LPARAM) {
  // The close box only hides the window; a change is saved at once.
  RECT rect{};
  GetWindowRect(hwnd(), &rect);
  SetWindowPos(hwnd(), HWND_NOTOPMOST, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  ShowWindow(hwnd(), SW_HIDE);
  document_.SaveModified();
  return 0;
}

LRESULT CMainFrame::OnTimer(WPARAM id, LPARAM) {
  KillTimer(hwnd(), id);
  if (id != kWatchdogTimer) return 0;
  if (zentalo::FindCallStatusWindow() != nullptr) {
    SetTimer(hwnd(), kWatchdogTimer, kWatchdogIntervalMs, nullptr);
  } else {
    CloseForGood();
  }
  return 0;
}

LRESULT CMainFrame::OnCopyData(WPARAM wParam, LPARAM lParam) {
  const std::string text = zentalo::ReadCommandText(lParam);
  if (zentalo::CommandVerb(text) == zentalo::verb::kClose) {
    CloseForGood();
    return 0;  // the window is gone; nothing is left to pass on
  }
  CallerLookupCommand().Handle(text, document_);
  return DefaultProc(WM_COPYDATA, wParam, lParam);
}

LRESULT CMainFrame::OnQueryEndSession(WPARAM, LPARAM) {
  // Logging off or shutting down: save without asking, never object.
  document_.SaveModified();
  return TRUE;
}

LRESULT CMainFrame::OnDestroy(WPARAM, LPARAM) {
  KillTimer(hwnd(), kWatchdogTimer);
  if (endsProgram_) PostQuitMessage(0);
  return 0;
}

void CMainFrame::CloseForGood() {
  if (hwnd() == nullptr) return;
  ShowWindow(hwnd(), SW_HIDE);
  document_.SaveModified();
  Destroy();
}
