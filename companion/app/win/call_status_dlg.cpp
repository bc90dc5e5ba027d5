/*
 * Turns the hidden window's messages into calls on the companion's core. Run keeps the link's dial
 * request and enters the modal loop, where OnInitDialog starts the core and passes the request on.
 * Messages whose parameters don't matter go straight through Route, while commands, tray
 * notifications and timers have handlers that unpack theirs. On close or exit the core shuts down
 * before the modal run ends.
 */
#include "companion/app/win/call_status_dlg.h"

#include "common/win/command_channel.h"
#include "companion/app/win/companion_ids.h"
#include "resources/zentaloplugin_resource.h"

namespace zentalo::companion {

// The taskbar entry goes through TaskbarCreatedMessage because a registered message gets its
// number at run time.
const platform::MessageMapEntry<CCallStatusDlg> CCallStatusDlg::kMessageMap[] = {
    {WM_INITDIALOG, &CCallStatusDlg::OnInitDialog},
    {WM_COPYDATA, &CCallStatusDlg::OnCopyData},
    {WM_DEVICE_ADDED, &CCallStatusDlg::Route<&CompanionCore::OnDeviceAdded>},
    {WM_DEVICE_REMOVED, &CCallStatusDlg::Route<&CompanionCore::OnDeviceRemoved>},
    {WM_TRAY_NOTIFY, &CCallStatusDlg::OnTrayNotify},
    platform::OnRegisteredMessage<CCallStatusDlg>(&TaskbarCreatedMessage, &CCallStatusDlg::Route<&CompanionCore::OnTaskbarCreated>),
    {WM_TIMER, &CCallStatusDlg::OnTimer},
    {WM_PAINT, &CCallStatusDlg::OnPaint},
    {WM_CLOSE, &CCallStatusDlg::RouteAndEnd<&CompanionCore::Close>},
    platform::OnCommandId<CCallStatusDlg>(ID_TRAY_ABOUT, &CCallStatusDlg::Route<&CompanionCore::ShowAbout>),
    platform::OnCommandId<CCallStatusDlg>(ID_TRAY_HELP, &CCallStatusDlg::Route<&CompanionCore::ShowHelp>),
    platform::OnCommandId<CCallStatusDlg>(ID_TRAY_CONTACTS, &CCallStatusDlg::Route<&CompanionCore::ShowContacts>),
    platform::OnCommandId<CCallStatusDlg>(ID_TRAY_RECENT_CALLS, &CCallStatusDlg::Route<&CompanionCore::ShowRecentCalls>),
    platform::OnCommandId<CCallStatusDlg>(ID_TRAY_UPDATE_CHECK, &CCallStatusDlg::Route<&CompanionCore::CheckForUpdate>),
    platform::OnCommandId<CCallStatusDlg>(ID_TRAY_EXIT, &CCallStatusDlg::RouteAndEnd<&CompanionCore::Exit>),
    platform::OnCommandId<CCallStatusDlg>(IDCLOSE, &CCallStatusDlg::RouteAndEnd<&CompanionCore::Close>),
    {WM_STATE_LINE_CHANGED, &CCallStatusDlg::Route<&CompanionCore::OnStateLineChanged>},
    {0, nullptr},
};

INT_PTR CCallStatusDlg::Run(HWND owner, std::optional<LinkDialRequest> linkDial) {
  linkDial_ = std::move(linkDial);
  return RunModal(IDD_CALL_STATUS, owner);
}

LRESULT CCallStatusDlg::OnInitDialog(WPARAM, LPARAM) {
  core_.Begin(hwnd());
  // Must follow Begin, which gives the link dial's timer its window.
  if (linkDial_) core_.DialWhenReady(linkDial_->command, linkDial_->number);
  return FALSE;  // no control takes the focus: the window is never seen
}

// Without the validation Windows would keep sending WM_PAINT.
LRESULT CCallStatusDlg::OnPaint(WPARAM, LPARAM) {
  // Never seen: whenever the window would be drawn it hides instead.
  ValidateRect(hwnd(), nullptr);
  ShowWindow(hwnd(), SW_HIDE);
  return 0;
}

LRESULT CCallStatusDlg::OnCopyData(WPARAM, LPARAM lParam) {
  const std::string text = ReadCommandText(lParam);
  // Zentalo's own: the answer tells a sender whether the command was taken.
  const bool accepted = core_.AcceptsCommand(text);
  // Refused text is handed on too, since the core looks for the address book's caller name report
  // in it. The answer is settled first because readiness can change while a command runs.
  core_.HandleCommand(text);
  return accepted ? TRUE : FALSE;
}

LRESULT CCallStatusDlg::OnTrayNotify(WPARAM, LPARAM lParam) {
  core_.OnTrayNotify(static_cast<UINT>(lParam));
  return 0;
}

LRESULT CCallStatusDlg::OnTimer(WPARAM timerId, LPARAM) {
  // The core offers the id to the poll, then the link dial, then the dialer.
  core_.OnTimer(timerId);
  return 0;
}

}  // namespace zentalo::companion
