#include "addressbook/shell/win/main_frame.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "addressbook/shell/win/program_paths.h"
#include "common/win/program_settings.h"
#include "addressbook/sync/card_fields.h"
#include "common/command_text.h"
#include "common/protocol/verbs.h"
#include "common/win/command_channel.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/scoped_handle.h"
#include "platform/modal_scope.h"
#include "platform/screen_dpi.h"
#include "platform/text_buffer.h"
#include "resources/zentalo_resource.h"

namespace zentalo::addressbook {

using zentalo::platform::MessageMapEntry;
using zentalo::platform::OnCommandId;
using zentalo::platform::OnNotifyCode;

namespace {
// Posted when a lock key changed, to read its state once it is taken.
constexpr UINT kUpdateIndicators = WM_APP + 1;

// The quick-dial search box follows the contact list: the row of the
// contact (number = index + 1) is scrolled into view.
void ScrollToContact(CReportListCtrl& list, std::uint32_t contactIndex) {
  const int row = list.FindRow(contactIndex + 1);
  if (row >= 0) SendMessageW(list.hwnd(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}
}  // namespace

const MessageMapEntry<CMainFrame> CMainFrame::kMessageMap[] = {
    {WM_CREATE, &CMainFrame::OnCreate},
    {WM_SETFOCUS, &CMainFrame::OnSetFocus},
    {WM_CLOSE, &CMainFrame::OnClose},
    {WM_TIMER, &CMainFrame::OnTimer},
    {sync::SyncCoordinator::kProgressMessage, &CMainFrame::OnSyncMessage},
    {sync::SyncCoordinator::kFinishedMessage, &CMainFrame::OnSyncMessage},
    {sync::SyncCoordinator::kBatchMessage, &CMainFrame::OnSyncMessage},
    {sync::SyncCoordinator::kSaveMessage, &CMainFrame::OnSyncMessage},
    {WM_COPYDATA, &CMainFrame::OnCopyData},
    {WM_QUERYENDSESSION, &CMainFrame::OnQueryEndSession},
    {WM_DESTROY, &CMainFrame::OnDestroy},
    {WM_SIZE, &CMainFrame::OnSize},
    {WM_ERASEBKGND, &CMainFrame::OnEraseBackground},
    {WM_MENUSELECT, &CMainFrame::OnMenuSelect},
    {WM_INITMENUPOPUP, &CMainFrame::OnInitMenuPopup},
    {WM_EXITMENULOOP, &CMainFrame::OnExitMenuLoop},
    {WM_ACTIVATE, &CMainFrame::OnActivate},
    {kUpdateIndicators, &CMainFrame::OnUpdateIndicators},
    // The toolbar's tooltips ask a Unicode window in the wide form only.
    OnNotifyCode<CMainFrame>(TTN_GETDISPINFOW, &CMainFrame::OnToolTipText, WM_NOTIFY),
    OnNotifyCode<CMainFrame>(TBN_HOTITEMCHANGE, &CMainFrame::OnHotItemChange, WM_NOTIFY),
    OnCommandId<CMainFrame>(ID_FILE_OPEN, &CMainFrame::OnFileOpen),
    OnCommandId<CMainFrame>(ID_FILE_SAVE, &CMainFrame::OnFileSave),
    OnCommandId<CMainFrame>(ID_CALL_LEFT, &CMainFrame::OnCall),
    OnCommandId<CMainFrame>(ID_CALL_RIGHT, &CMainFrame::OnCall),
    OnCommandId<CMainFrame>(ID_RECENT_CALLS, &CMainFrame::OnRecentCalls),
    OnCommandId<CMainFrame>(ID_SYNC_ACCOUNT, &CMainFrame::OnSyncAccount),
    OnCommandId<CMainFrame>(ID_SYNC_NOW, &CMainFrame::OnSyncNow),
    OnCommandId<CMainFrame>(ID_CONTACT_FILTER, &CMainFrame::OnFocusFilter),
    zentalo::platform::OnControl<CMainFrame>(ID_CONTACT_FILTER, EN_CHANGE, &CMainFrame::OnFilterChanged),
    {WM_COMMAND, &CMainFrame::OnOtherCommand},
    {0, nullptr},
};

CMainFrame::CMainFrame(AddressDoc& document, SettingsStore& settings, CQuickDialCombo& searchBox,
                       CompanionPeer& companion, bool endsProgram)
    : document_(document),
      searchBox_(searchBox),
      companion_(companion),
      callerLookup_(GetProgramFolder(), companion),
      view_(settings, companion),
      endsProgram_(endsProgram) {
  // The caller lookup's numbers follow the contacts too.
  callerLookup_.Follow(document_);
  searchBox_.SetContactSelectedHandler([this](std::uint32_t index) { ScrollToContact(view_.list(), index); });
}

CMainFrame::~CMainFrame() {
  document_.RemoveObserver(this);
  callerLookup_.Unfollow(document_);
  // While whole: the view saves its layout as it goes.
  Destroy();
}

bool CMainFrame::CreateHidden() {
  // The window owns the menu once it exists; until then, this does.
  zentalo::platform::ScopedMenu menu(LoadMenuW(zentalo::platform::Application::Instance(), MAKEINTRESOURCEW(IDR_MAINFRAME)));
  // Exactly "Zentalo": the companion finds the window by this title, so it
  // never carries the document's name.
  // 1000 by 600 at 96 DPI, as much of it as the screen's work area holds.
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int width = std::min<int>(zentalo::platform::ScaleToScreen(1000), work.right - work.left);
  const int height = std::min<int>(zentalo::platform::ScaleToScreen(600), work.bottom - work.top);
  if (Create(kClassName, zentalo::protocol::kAddressBookWindowTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, CW_USEDEFAULT,
             CW_USEDEFAULT, width, height, nullptr, menu.get())) {
    menu.release();
    // Shared icons: the system keeps them, nothing to destroy.
    HINSTANCE instance = zentalo::platform::Application::Instance();
    const auto icon = [&](int size) {
      return reinterpret_cast<LPARAM>(
          LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, size, size, LR_SHARED));
    };
    SendMessageW(hwnd(), WM_SETICON, ICON_BIG, icon(GetSystemMetrics(SM_CXICON)));
    SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, icon(GetSystemMetrics(SM_CXSMICON)));
    return true;
  }
  // A window made and destroyed during its creation took the menu with it.
  if (!IsMenu(menu.get())) menu.release();
  return false;
}

LRESULT CMainFrame::OnCreate(WPARAM, LPARAM) {
  // The frame's own client first: the contact list view.
  if (!view_.Create(hwnd(), ID_VIEW)) return -1;
  if (!toolBar_.Create(hwnd())) {
    companion_.Log("ToolbarCreationFailed");
    return -1;
  }
  if (!statusBar_.Create(hwnd())) {
    companion_.Log("StatusbarCreationFailed");
    return -1;
  }
  // Zentalo's own: the filter above the list. The window works without it.
  filterBox_.Create(hwnd());
  watchdog_.SetWindow(hwnd());
  endTimer_.SetWindow(hwnd());
  const RECT slot = toolBar_.MakeSearchSlot();
  if (searchBox_.Create(toolBar_.hwnd(), slot)) {
    watchdog_.Start(kWatchdogFirstCheckMs);
  } else {
    // Without the box the address book ends only through CLOSE.
    companion_.Log("ComboBoxCreationFailed");
  }
  zentalo::platform::Application::AddMessageFilter(this);
  view_.SetSelectionChangedHandler([this] { UpdateCommandStates(); });
  view_.SetStatusHandler([this](const std::string& text) { statusBar_.SetMessage(text); });
  // Zentalo's own sync: a synced contact is exported as its server's card.
  view_.SetOwnCardWriter(sync::AppendSyncedCard);
  UpdateCommandStates();
  return 0;
}

void CMainFrame::UpdateCommandStates() {
  // View/Edit and Delete act on the selected row.
  const bool selected = view_.HasSelection();
  for (UINT command : {ID_CONTACT_EDIT, ID_CONTACT_DELETE}) {
    toolBar_.EnableCommand(command, selected);
    EnableMenuItem(GetMenu(hwnd()), command, MF_BYCOMMAND | (selected ? MF_ENABLED : MF_GRAYED));
  }
}

LRESULT CMainFrame::OnInitMenuPopup(WPARAM, LPARAM) {
  UpdateCommandStates();
  return 0;
}

void CMainFrame::OnDocumentOpened() {
  view_.OnInitialUpdate(document_);
  if (searchBoxFollows_) return;
  searchBoxFollows_ = true;
  // Zentalo's own: a large address book's entries are built beside the list.
  searchBox_.LoadComboBoxInBackground(document_);
  document_.AddObserver(this);
}

// Zentalo's own: the box places only a changed contact's entries anew.
void CMainFrame::OnContactsChanged(const ContactsChange& change) {
  searchBox_.ReloadComboBox(document_, change);
  UpdateFilterStatus();
}

void CMainFrame::UpdateFilterStatus() {
  statusBar_.SetIdleText(view_.FilterActive()
                             ? FilterStatusText(view_.ShownContactCount(), view_.ContactCount())
                             : std::string());
}

LRESULT CMainFrame::OnSetFocus(WPARAM, LPARAM) {
  // The search box is where the user starts: emptied and clicked.
  if (searchBox_.hwnd() != nullptr) {
    searchBox_.SetEditText("");
    searchBox_.ClickEdit();
  }
  if (view_.hwnd() != nullptr) SetFocus(view_.hwnd());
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
  if (syncCommands_ != nullptr && syncCommands_->OnTimer(id)) return 0;
  if (endTimer_.Expired(id)) {
    ending_.OnLookTimer();
    return 0;
  }
  if (!watchdog_.Expired(id)) return 0;
  if (companion_.Present()) {
    watchdog_.Start(kWatchdogIntervalMs);
  } else {
    CloseForGood();
  }
  return 0;
}

LRESULT CMainFrame::OnCopyData(WPARAM wParam, LPARAM lParam) {
  if (ending_.ending()) return 0;  // saved for the last time: nothing more is handled
  const std::string text = zentalo::ReadCommandText(lParam);
  if (zentalo::CommandVerb(text) == zentalo::protocol::verb::kClose) {
    CloseForGood();
    return 0;  // the window is gone or going; nothing is left to pass on
  }
  if (zentalo::CommandVerb(text) == zentalo::protocol::verb::kShowRecentCalls) {
    // Zentalo's own: the companion's tray menu or caller balloon.
    ShowRecentCalls();
    return 0;
  }
  callerLookup_.Handle(text, document_);
  return DefaultProc(WM_COPYDATA, wParam, lParam);
}

LRESULT CMainFrame::OnQueryEndSession(WPARAM, LPARAM) {
  // Logging off or shutting down: save without asking, never object.
  EndSync();
  document_.SaveModified();
  return TRUE;
}

LRESULT CMainFrame::OnDestroy(WPARAM, LPARAM) {
  zentalo::platform::Application::RemoveMessageFilter(this);
  watchdog_.Stop();
  endTimer_.Stop();
  if (endsProgram_) PostQuitMessage(0);
  return 0;
}

void CMainFrame::CloseForGood() {
  if (hwnd() != nullptr) ending_.Begin();
}

void CMainFrame::StopWatchdog() { watchdog_.Stop(); }

void CMainFrame::HideWindow() { ShowWindow(hwnd(), SW_HIDE); }

void CMainFrame::EndCommands() { view_.EndCommands(); }

void CMainFrame::SaveModified() {
  EndSync();
  document_.SaveModified();
}

void CMainFrame::StartSync() {
  if (syncCommands_ == nullptr) return;
  sync::SyncCoordinator::Window window;
  window.hwnd = hwnd();
  window.showStatus = [this](const std::string& text) { statusBar_.SetSyncText(text); };
  window.askYesNo = [this](const std::string& question) {
    return zentalo::platform::ShowMessageBox(hwnd(), question, zentalo::protocol::kAddressBookWindowTitle,
                                             MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES &&
           !ending_.ending();
  };
  window.log = [this](const std::string& line) { companion_.Log(line); };
  syncCommands_->Start(std::move(window));
}

void CMainFrame::EndSync() {
  if (syncCommands_ != nullptr) syncCommands_->End();
}

LRESULT CMainFrame::OnSyncMessage(WPARAM wParam, LPARAM lParam) {
  // Progress is still shown while the window ends; nothing else is taken.
  const bool progress = currentMessage() == sync::SyncCoordinator::kProgressMessage;
  if (syncCommands_ != nullptr && (progress || !ending_.ending())) {
    syncCommands_->OnMessage(currentMessage(), wParam, lParam);
  }
  return 0;
}

bool CMainFrame::ModalDialogRunning() { return zentalo::platform::ModalScope::Running(); }

void CMainFrame::CancelModalDialogs() { zentalo::platform::CancelModalDialogs(); }

void CMainFrame::StartLookTimer() { endTimer_.Start(kEndRetryMs); }

void CMainFrame::EndWindow() { Destroy(); }

// Layout and prompts ----------------------------------------------------------

LRESULT CMainFrame::OnSize(WPARAM, LPARAM) {
  if (toolBar_.hwnd() == nullptr || statusBar_.hwnd() == nullptr) return 0;
  RECT client{};
  GetClientRect(hwnd(), &client);
  int top = toolBar_.Layout();
  const int bottom = statusBar_.Layout();
  if (filterBox_.hwnd() != nullptr) top += filterBox_.Layout(top, client.right);
  if (view_.hwnd() != nullptr) {
    SetWindowPos(view_.hwnd(), nullptr, 0, top, client.right, std::max<LONG>(client.bottom - top - bottom, 0),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return 0;
}

void CMainFrame::ShowPrompt(UINT commandId) {
  const CommandPrompt prompt = LoadCommandPrompt(commandId);
  if (prompt.statusText.empty()) {
    statusBar_.ShowIdleMessage();
  } else {
    statusBar_.SetMessage(prompt.statusText);
  }
}

LRESULT CMainFrame::OnEraseBackground(WPARAM wParam, LPARAM) {
  // Behind the flat toolbar and around the view: the colour of buttons.
  RECT client{};
  GetClientRect(hwnd(), &client);
  FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
  return 1;
}

LRESULT CMainFrame::OnMenuSelect(WPARAM wParam, LPARAM lParam) {
  const UINT item = LOWORD(wParam);
  const UINT flags = HIWORD(wParam);
  if ((flags == 0xFFFF && lParam == 0) || (flags & (MF_POPUP | MF_SEPARATOR))) {
    statusBar_.ShowIdleMessage();
  } else {
    ShowPrompt(item);
  }
  return 0;
}

LRESULT CMainFrame::OnExitMenuLoop(WPARAM, LPARAM) {
  statusBar_.ShowIdleMessage();
  return 0;
}

LRESULT CMainFrame::OnActivate(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) != WA_INACTIVE) statusBar_.UpdateIndicators();
  return Default(wParam, lParam);
}

LRESULT CMainFrame::OnUpdateIndicators(WPARAM, LPARAM) {
  statusBar_.UpdateIndicators();
  return 0;
}

LRESULT CMainFrame::OnHotItemChange(WPARAM, LPARAM lParam) {
  const auto* change = reinterpret_cast<const NMTBHOTITEM*>(lParam);
  if (change->dwFlags & HICF_LEAVING) {
    statusBar_.ShowIdleMessage();
  } else {
    ShowPrompt(static_cast<UINT>(change->idNew));
  }
  return 0;
}

LRESULT CMainFrame::OnToolTipText(WPARAM, LPARAM lParam) {
  auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
  const std::string tip = LoadCommandPrompt(static_cast<UINT>(info->hdr.idFrom)).tooltip;
  // The commands' tips are short: the notification's own buffer holds them.
  info->lpszText = info->szText;
  zentalo::platform::CopyToWideBuffer(tip, info->szText, std::size(info->szText));
  return 0;
}

bool CMainFrame::PreTranslate(MSG& message) {
  if ((message.message == WM_KEYUP || message.message == WM_KEYDOWN) &&
      (message.wParam == VK_CAPITAL || message.wParam == VK_NUMLOCK || message.wParam == VK_SCROLL)) {
    PostMessageW(hwnd(), kUpdateIndicators, 0, 0);
  }
  // Esc in the filter empties it (elsewhere the key still does nothing).
  if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE && message.hwnd != nullptr &&
      message.hwnd == filterBox_.hwnd()) {
    if (!ending_.ending()) filterBox_.Clear();
    return true;
  }
  return false;
}

// Commands --------------------------------------------------------------------

LRESULT CMainFrame::OnFileOpen(WPARAM, LPARAM) {
  if (ending_.ending()) return 0;
  zentalo::platform::FileDialogOptions options;
  options.filter = "Contact Files (*.dat)|*.dat|All Files (*.*)|*.*||";
  options.defaultExtension = "dat";
  const std::optional<std::string> path = zentalo::platform::AskOpenFileName(hwnd(), options);
  // The program began to end while the dialog was open.
  if (ending_.ending()) return 0;
  // The search box follows the opened file by itself: entries of the
  // previous file would name other people's numbers.
  if (!path) return 0;
  // A sync under way was for the file open now.
  if (syncCommands_ != nullptr) syncCommands_->DocumentReplacing();
  if (document_.OpenAnother(*path)) OnDocumentOpened();
  return 0;
}

LRESULT CMainFrame::OnCall(WPARAM, LPARAM) {
  if (!ending_.ending()) searchBox_.DialSelectedEntry();
  return 0;
}

LRESULT CMainFrame::OnFileSave(WPARAM, LPARAM) {
  if (!ending_.ending()) document_.Save();
  return 0;
}

LRESULT CMainFrame::OnRecentCalls(WPARAM, LPARAM) {
  ShowRecentCalls();
  return 0;
}

void CMainFrame::ShowRecentCalls() {
  if (ending_.ending()) return;
  if (!recentCalls_) {
    const std::string path =
        callHistoryPath_.empty() ? zentalo::CallHistoryPathFor(GetProgramFolder(), "") : callHistoryPath_;
    RecentCallsActions& actions = *this;
    recentCalls_ = std::make_unique<CRecentCallsWindow>(path, document_.contacts(), actions);
  }
  recentCalls_->Show(hwnd());
}

LRESULT CMainFrame::OnSyncAccount(WPARAM, LPARAM) {
  if (!ending_.ending() && syncCommands_ != nullptr) syncCommands_->EditAccount(hwnd());
  return 0;
}

LRESULT CMainFrame::OnSyncNow(WPARAM, LPARAM) {
  if (!ending_.ending() && syncCommands_ != nullptr) syncCommands_->SyncNow();
  return 0;
}

void CMainFrame::Dial(const std::string& number) { companion_.Dial(number); }

void CMainFrame::AddToContacts(const std::string& number) { view_.AddContactWithNumber(number); }

bool CMainFrame::AskYesNo(const std::string& question) {
  HWND owner = recentCalls_ ? recentCalls_->hwnd() : hwnd();
  return zentalo::platform::ShowMessageBox(owner, question, zentalo::protocol::kAddressBookWindowTitle,
                                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES &&
         !ending_.ending();
}

void CMainFrame::ShowFailure(const std::string& message) {
  HWND owner = recentCalls_ ? recentCalls_->hwnd() : hwnd();
  zentalo::platform::ShowMessageBox(owner, message, zentalo::protocol::kAddressBookWindowTitle,
                                    MB_OK | MB_ICONWARNING);
}

LRESULT CMainFrame::OnFocusFilter(WPARAM, LPARAM) {
  if (!ending_.ending()) filterBox_.Focus();
  return 0;
}

LRESULT CMainFrame::OnFilterChanged(WPARAM, LPARAM) {
  if (ending_.ending()) return 0;
  if (view_.SetFilterText(filterBox_.Text(), zentalo::settings::ReadHomeLine(GetProgramFolder()))) UpdateFilterStatus();
  return 0;
}

LRESULT CMainFrame::OnOtherCommand(WPARAM wParam, LPARAM lParam) {
  // Commands the frame does not know belong to the view, until the end.
  if (ending_.ending()) return 0;
  const bool fromMenuOrToolbar = lParam == 0 || reinterpret_cast<HWND>(lParam) == toolBar_.hwnd();
  if (view_.hwnd() != nullptr && HIWORD(wParam) <= 1 && fromMenuOrToolbar) {
    return SendMessageW(view_.hwnd(), WM_COMMAND, wParam, lParam);
  }
  return Default(wParam, lParam);
}

}  // namespace zentalo::addressbook
