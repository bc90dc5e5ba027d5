/*
 * Shows the call history in a list view with two buttons below it, and passes dialling, adding and
 * clearing on to calls_. Show creates the window on first use, and OnCreate then builds the
 * controls and registers the message filter. The list stores no text of its own: Refresh reloads
 * the rows and sets their count, and OnGetDispInfo supplies a cell when the list asks for it. A
 * one-shot timer paces the watch on the file: Show starts it, OnTimer starts it again after each
 * look, and OnClose stops it.
 */
#include "addressbook/shell/win/recent_calls_window.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>

#include "addressbook/shell/win/program_paths.h"
#include "common/win/program_settings.h"
#include "platform/application.h"
#include "platform/file_stamp.h"
#include "platform/screen_dpi.h"
#include "platform/text_buffer.h"
#include "resources/zentalo_resource.h"

namespace zentalo::addressbook {

using zentalo::platform::MessageMapEntry;
using zentalo::platform::OnCommandId;
using zentalo::platform::OnNotify;
using zentalo::platform::ScaleToScreen;

namespace {

struct ColumnText {
  const wchar_t* title;
  int width;  // at 96 DPI
};
// An entry's index is the list's column number, which OnGetDispInfo casts to RecentCallsColumn, so
// the order here must match that enumeration.
constexpr ColumnText kColumns[kRecentCallsColumns] = {
    {L"Time", 130}, {L"Direction", 80}, {L"Name", 200}, {L"Number", 150}};

constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 25;
constexpr int kMargin = 8;

// A stock font belongs to the system, so nobody has to delete it.
HFONT GuiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// When the stamp cannot be read, the default one stands in, so that Refresh still has a value to
// compare.
HistoryStamp StampOf(const std::string& path) {
  const std::optional<zentalo::platform::FileStamp> stamp = zentalo::platform::ReadFileStamp(path);
  if (!stamp) return {};
  return {stamp->size, stamp->lastWriteTime};
}

}  // namespace

const MessageMapEntry<CRecentCallsWindow> CRecentCallsWindow::kMessageMap[] = {
    {WM_CREATE, &CRecentCallsWindow::OnCreate},
    {WM_SIZE, &CRecentCallsWindow::OnSize},
    {WM_TIMER, &CRecentCallsWindow::OnTimer},
    {WM_CLOSE, &CRecentCallsWindow::OnClose},
    {WM_SETFOCUS, &CRecentCallsWindow::OnSetFocus},
    OnNotify<CRecentCallsWindow>(IDC_RECENT_CALLS_LIST, LVN_GETDISPINFOW, &CRecentCallsWindow::OnGetDispInfo),
    OnNotify<CRecentCallsWindow>(IDC_RECENT_CALLS_LIST, NM_DBLCLK, &CRecentCallsWindow::OnRowActivated),
    OnNotify<CRecentCallsWindow>(IDC_RECENT_CALLS_LIST, NM_RETURN, &CRecentCallsWindow::OnRowActivated),
    OnCommandId<CRecentCallsWindow>(IDC_ADD_TO_CONTACTS, &CRecentCallsWindow::OnAddToContacts),
    OnCommandId<CRecentCallsWindow>(IDC_CLEAR_CALLS, &CRecentCallsWindow::OnClear),
    {0, nullptr},
};

// Only a reference to `contacts` is kept, so the caller's vector must outlive the window.
CRecentCallsWindow::CRecentCallsWindow(std::string historyPath, const std::vector<Person>& contacts,
                                       RecentCallsActions& actions)
    : history_(files_, std::move(historyPath)), contacts_(contacts), calls_(history_, actions) {
  calls_.SetHome(zentalo::settings::ReadHomeLine(GetProgramFolder()));
}

// The filter goes first, so that no message reaches PreTranslate while the window is being torn
// down. Destroy runs here, while the members its handlers use still exist.
CRecentCallsWindow::~CRecentCallsWindow() {
  zentalo::platform::Application::RemoveMessageFilter(this);
  Destroy();
}

bool CRecentCallsWindow::Show(HWND owner) {
  if (hwnd() == nullptr) {
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    if (!Create(kClassName, zentalo::protocol::kRecentCallsWindowTitle, style, 0, CW_USEDEFAULT, CW_USEDEFAULT,
                ScaleToScreen(640), ScaleToScreen(420), owner)) {
      return false;
    }
  }
  // Forced, because nothing watched the file while the window was hidden, and the contacts' names
  // may have changed though the file did not.
  Refresh(true);
  HWND list = Control(IDC_RECENT_CALLS_LIST);
  if (calls_.RowCount() > 0) {
    // Index -1 means every row: this drops the selection that Refresh has just restored, before
    // the newest row takes it.
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list, 0, FALSE);
  }
  ShowWindow(hwnd(), IsIconic(hwnd()) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(hwnd());
  SetFocus(list);
  follow_.Start(kFollowIntervalMs);
  return true;
}

LRESULT CRecentCallsWindow::OnCreate(WPARAM, LPARAM) {
  HINSTANCE instance = zentalo::platform::Application::Instance();
  // LVS_OWNERDATA makes the list ask for its texts. The controls start with no size; OnSize places
  // them.
  const DWORD listStyle =
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDATA;
  HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"", listStyle, 0, 0, 0, 0, hwnd(),
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_RECENT_CALLS_LIST)), instance, nullptr);
  HWND add = CreateWindowExW(0, L"Button", L"Add to Contacts", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0,
                             0, 0, hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_ADD_TO_CONTACTS)),
                             instance, nullptr);
  HWND clear = CreateWindowExW(0, L"Button", L"Clear", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0,
                               hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_CLEAR_CALLS)), instance,
                               nullptr);
  // -1 makes the creation fail, and Show then returns false. The filter is registered only further
  // down, so a failed creation leaves none behind.
  if (list == nullptr || add == nullptr || clear == nullptr) return -1;
  for (HWND control : {list, add, clear}) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GuiFont()), FALSE);
  ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  for (int i = 0; i < static_cast<int>(kRecentCallsColumns); ++i) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<wchar_t*>(kColumns[i].title);
    column.cx = ScaleToScreen(kColumns[i].width);
    column.iSubItem = i;
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
  }
  // The timer was constructed without a window and needs this one before Show starts it.
  follow_.SetWindow(hwnd());
  zentalo::platform::Application::AddMessageFilter(this);
  return 0;
}

// At 96 DPI, a client area of 600 by 400 puts the buttons at 400 - 8 - 25 = 367 and makes the list
// 359 high; Clear starts at 600 - 8 - 110 = 482 and Add to Contacts at 600 - 2 * 118 = 364. The
// zero limits keep a tiny window from giving negative values.
LRESULT CRecentCallsWindow::OnSize(WPARAM, LPARAM lParam) {
  const int width = LOWORD(lParam);
  const int height = HIWORD(lParam);
  const int margin = ScaleToScreen(kMargin);
  const int buttonWidth = ScaleToScreen(kButtonWidth);
  const int buttonHeight = ScaleToScreen(kButtonHeight);
  const int buttonTop = std::max(0, height - margin - buttonHeight);
  MoveWindow(Control(IDC_RECENT_CALLS_LIST), 0, 0, width, std::max(0, buttonTop - margin), TRUE);
  MoveWindow(Control(IDC_CLEAR_CALLS), std::max(0, width - margin - buttonWidth), buttonTop, buttonWidth,
             buttonHeight, TRUE);
  MoveWindow(Control(IDC_ADD_TO_CONTACTS), std::max(0, width - 2 * (margin + buttonWidth)), buttonTop, buttonWidth,
             buttonHeight, TRUE);
  return 0;
}

LRESULT CRecentCallsWindow::OnTimer(WPARAM wParam, LPARAM) {
  if (!follow_.Expired(wParam)) return 0;
  Refresh(false);
  // Started only after the refresh, so a slow reload delays the next look instead of overlapping
  // it.
  follow_.Start(kFollowIntervalMs);
  return 0;
}

// Also called directly by PreTranslate for Escape. Default handling of WM_CLOSE would destroy the
// window.
LRESULT CRecentCallsWindow::OnClose(WPARAM, LPARAM) {
  // Hidden, not destroyed: the next Show is quick.
  follow_.Stop();
  ShowWindow(hwnd(), SW_HIDE);
  return 0;
}

LRESULT CRecentCallsWindow::OnSetFocus(WPARAM, LPARAM) {
  SetFocus(Control(IDC_RECENT_CALLS_LIST));
  return 0;
}

LRESULT CRecentCallsWindow::OnGetDispInfo(WPARAM, LPARAM lParam) {
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
  if ((info->item.mask & LVIF_TEXT) == 0 || info->item.pszText == nullptr || info->item.cchTextMax <= 0) return 0;
  // Keeps the cast below within the enumeration's columns.
  const int column = std::clamp(info->item.iSubItem, 0, static_cast<int>(kRecentCallsColumns) - 1);
  const std::string& text =
      calls_.Cell(static_cast<std::size_t>(info->item.iItem), static_cast<RecentCallsColumn>(column));
  zentalo::platform::CopyToWideBuffer(text, info->item.pszText, static_cast<std::size_t>(info->item.cchTextMax));
  return 0;
}

// Serves both double click and Enter, and goes by the selection, not by the row in the
// notification; with nothing selected it does nothing.
LRESULT CRecentCallsWindow::OnRowActivated(WPARAM, LPARAM) {
  const int row = SelectedRow();
  if (row >= 0) calls_.Dial(static_cast<std::size_t>(row));
  return 0;
}

// The filter also sees messages for other windows, so anything but a key press in this window or
// its children is let through. True means the message is used up and is not dispatched.
bool CRecentCallsWindow::PreTranslate(MSG& message) {
  if (message.message != WM_KEYDOWN || hwnd() == nullptr || message.hwnd == nullptr ||
      (message.hwnd != hwnd() && !IsChild(hwnd(), message.hwnd))) {
    return false;
  }
  // Escape closes, as in a dialog; Enter reaches the list as NM_RETURN.
  if (message.wParam == VK_ESCAPE) {
    OnClose(0, 0);
    return true;
  }
  // Only Tab goes to the dialog manager: Enter must reach the list, where
  // it dials the selected row.
  return message.wParam == VK_TAB && IsDialogMessageW(hwnd(), &message);
}

LRESULT CRecentCallsWindow::OnAddToContacts(WPARAM, LPARAM) {
  const int row = SelectedRow();
  if (row >= 0) calls_.AddToContacts(static_cast<std::size_t>(row));
  return 0;
}

LRESULT CRecentCallsWindow::OnClear(WPARAM, LPARAM) {
  // Forced, so that the emptied list shows at once, whatever the stamp says.
  if (calls_.Clear()) Refresh(true);
  return 0;
}

void CRecentCallsWindow::Refresh(bool force) {
  // The stamp is taken before the file is read: a call written in between changes it again, and
  // the next look reloads. It is noted on forced refreshes too, which spares the next tick a
  // needless reload.
  const bool changed = calls_.NoteStamp(StampOf(history_.Path()));
  if (!changed && !force) return;
  HWND list = Control(IDC_RECENT_CALLS_LIST);
  const int selected = SelectedRow();
  // A copy: the rows are read anew below.
  const RecentCallRow call = selected >= 0 ? calls_.Row(static_cast<std::size_t>(selected)) : RecentCallRow{};
  calls_.Reload(contacts_);
  // The count must follow the reload, since the list asks for rows up to it.
  ListView_SetItemCountEx(list, static_cast<int>(calls_.RowCount()), 0);
  // New calls come in on top (a dial from this window brings one): the
  // selection follows its call down, so that Enter dials what the user
  // chose. A call gone (cleared, trimmed away) leaves nothing selected
  // rather than another call.
  ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  // With row 2 selected and one new call on top, RowOf finds the same call at row 3.
  if (selected >= 0) {
    if (const auto row = calls_.RowOf(call)) {
      ListView_SetItemState(list, static_cast<int>(*row), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
  }
  // Rows can carry new texts even where their count stayed the same.
  InvalidateRect(list, nullptr, TRUE);
}

// The search starts before the first row and gives -1 when nothing is selected, which callers must
// check before using it as an index.
int CRecentCallsWindow::SelectedRow() const {
  return ListView_GetNextItem(Control(IDC_RECENT_CALLS_LIST), -1, LVNI_SELECTED);
}

}  // namespace zentalo::addressbook
