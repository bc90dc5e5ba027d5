#include "companion/app/win/call_status_dlg.h"

#include "common/win/command_channel.h"
#include "companion/app/win/companion_ids.h"
#include "resources/zentaloplugin_resource.h"

namespace zentalo::companion {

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

INT_PTR CCallStatusDlg::Run(HWND owner) { return RunModal(IDD_CALL_STATUS, owner); }

LRESULT CCallStatusDlg::OnInitDialog(WPARAM, LPARAM) {
  core_.Begin(hwnd());
  return FALSE;  // no control takes the focus: the window is never seen
}

LRESULT CCallStatusDlg::OnPaint(WPARAM, LPARAM) {
  // Never seen: whenever the window would be drawn it hides instead.
  ValidateRect(hwnd(), nullptr);
  ShowWindow(hwnd(), SW_HIDE);
  return 0;
}

LRESULT CCallStatusDlg::OnCopyData(WPARAM, LPARAM lParam) {
  core_.HandleCommand(ReadCommandText(lParam));
  return TRUE;
}

LRESULT CCallStatusDlg::OnDeviceAdded(WPARAM, LPARAM) {
  core_.OnDeviceAdded();
  return 0;
}

LRESULT CCallStatusDlg::OnDeviceRemoved(WPARAM, LPARAM) {
  core_.OnDeviceRemoved();
  return 0;
}

LRESULT CCallStatusDlg::OnTrayNotify(WPARAM, LPARAM lParam) {
  core_.OnTrayNotify(static_cast<UINT>(lParam));
  return 0;
}

LRESULT CCallStatusDlg::OnTaskbarCreated(WPARAM, LPARAM) {
  core_.OnTaskbarCreated();
  return 0;
}

LRESULT CCallStatusDlg::OnTimer(WPARAM timerId, LPARAM) {
  core_.OnTimer(timerId);
  return 0;
}

LRESULT CCallStatusDlg::OnStateLineChanged(WPARAM, LPARAM) {
  core_.OnStateLineChanged();
  return 0;
}

LRESULT CCallStatusDlg::OnClose(WPARAM, LPARAM) {
  core_.Close();
  EndModal(0);
  return 0;
}

LRESULT CCallStatusDlg::OnAbout(WPARAM, LPARAM) {
  core_.ShowAbout();
  return 0;
}

LRESULT CCallStatusDlg::OnHelp(WPARAM, LPARAM) {
  core_.ShowHelp();
  return 0;
}

LRESULT CCallStatusDlg::OnContacts(WPARAM, LPARAM) {
  core_.ShowContacts();
  return 0;
}

LRESULT CCallStatusDlg::OnUpdateCheck(WPARAM, LPARAM) {
  core_.CheckForUpdate();
  return 0;
}

LRESULT CCallStatusDlg::OnExit(WPARAM, LPARAM) {
  core_.Exit();
  EndModal(0);
  return 0;
}

}  // namespace zentalo::companion
