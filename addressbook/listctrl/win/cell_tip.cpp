/*
 * Puts a small popup over a list cell whose text is too wide for it and guards its lifetime
 * through mouse capture. ShowTip measures the text, places the window and takes the capture, so
 * the mouse handlers then see movement and buttons outside the popup too. Movement within
 * cellArea_ keeps it up; other movement, a button or a key calls Hide first and then forwards the
 * message. That order matters, because PassOn looks up the window under the pointer and must not
 * find the tip itself.
 */
#include "addressbook/listctrl/win/cell_tip.h"

#include <windowsx.h>

#include "platform/controls/control.h"
#include "platform/gdi/text_out.h"
#include "platform/scoped_handle.h"

namespace zentalo::addressbook {

using zentalo::platform::MessageMapEntry;
using zentalo::platform::SelectedObject;

const MessageMapEntry<CCellTip> CCellTip::kMessageMap[] = {
    {WM_PAINT, &CCellTip::OnPaint},
    {WM_MOUSEMOVE, &CCellTip::OnMouseMove},
    {WM_LBUTTONDOWN, &CCellTip::OnButton},
    {WM_RBUTTONDOWN, &CCellTip::OnButton},
    {WM_MBUTTONDOWN, &CCellTip::OnButton},
    {WM_LBUTTONDBLCLK, &CCellTip::OnButton},
    {WM_KEYDOWN, &CCellTip::OnKey},
    {WM_SYSKEYDOWN, &CCellTip::OnKey},
    {WM_MOUSEACTIVATE, &CCellTip::OnMouseActivate},
    {WM_CAPTURECHANGED, &CCellTip::OnCaptureChanged},
    {0, nullptr},
};

bool CCellTip::Create(HWND list) {
  list_ = list;
  // A class of its own for its look: saved bits, tooltip colours.
  if (!zentalo::platform::RegisterDefaultClass(kClassName, CS_DBLCLKS | CS_SAVEBITS, GetSysColorBrush(COLOR_INFOBK))) {
    return false;
  }
  // The window starts with no size and without WS_VISIBLE; ShowTip gives it its place. CS_DBLCLKS
  // above is needed for WM_LBUTTONDBLCLK to arrive at all.
  return CreateControl(kClassName, "", WS_POPUP | WS_BORDER, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, 0, 0, 0, 0, list, 0);
}

bool CCellTip::ShowTip(const RECT& cell, const std::string& text, int margin) {
  // A tip already on show is left as it is: the caller gets false and must Hide it before another
  // text can appear.
  if (hwnd() == nullptr || IsRectEmpty(&cell) || text.empty() || visible()) return false;
  HWND focus = GetFocus();
  DWORD process = 0;
  if (focus != nullptr) GetWindowThreadProcessId(focus, &process);
  // The tip is topmost, so without focus in this process it would lie over another program's
  // windows.
  if (focus == nullptr || process != GetCurrentProcessId()) return false;

  SIZE extent{};
  {
    zentalo::platform::WindowDc dc(list_);
    // Declared after the DC and so destroyed before it: the font is deselected while the DC still
    // exists.
    SelectedObject font(dc.get(), zentalo::platform::Control(list_).Font());
    extent = zentalo::platform::TextExtent(dc.get(), text);
  }
  const int width = extent.cx;
  // With a cell 100 wide and a margin of 5, 90 pixels remain: a text of 87 fits (87 + 3 = 90), one
  // of 88 brings up a tip 91 wide.
  if (cell.right - cell.left - 2 * margin >= width + 3) return false;  // it fits

  text_ = text;
  POINT origin{cell.left + margin, cell.top};
  ClientToScreen(list_, &origin);
  const int height = cell.bottom - cell.top;
  // SWP_NOACTIVATE leaves activation and the keyboard focus where they were.
  SetWindowPos(hwnd(), HWND_TOPMOST, origin.x, origin.y, width + 3, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // The cell in this window's coordinates.
  POINT cellOrigin{cell.left, cell.top};
  ClientToScreen(list_, &cellOrigin);
  // The tip starts `margin` to the right of the cell, so the area's left edge is negative: a cell
  // 100 by 16 with margin 5 gives {-5, 0, 95, 16}.
  cellArea_ = RECT{cellOrigin.x - origin.x, cellOrigin.y - origin.y,
                   cellOrigin.x - origin.x + (cell.right - cell.left), cellOrigin.y - origin.y + height};
  InvalidateRect(hwnd(), nullptr, TRUE);
  SetCapture(hwnd());
  return true;
}

void CCellTip::Hide() {
  // Hiding comes before ReleaseCapture, so the WM_CAPTURECHANGED this sends finds visible() false
  // in OnCaptureChanged.
  if (!visible()) return;
  ShowWindow(hwnd(), SW_HIDE);
  if (GetCapture() == hwnd()) ReleaseCapture();
}

LRESULT CCellTip::OnPaint(WPARAM, LPARAM) {
  zentalo::platform::PaintDc dc(hwnd());
  SelectedObject font(dc.get(), zentalo::platform::Control(list_).Font());
  SetBkMode(dc.get(), TRANSPARENT);
  SetTextColor(dc.get(), GetSysColor(COLOR_INFOTEXT));
  RECT client{};
  GetClientRect(hwnd(), &client);
  zentalo::platform::DrawTextIn(dc.get(), text_, client, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP);
  return 0;
}

LRESULT CCellTip::OnMouseMove(WPARAM wParam, LPARAM lParam) {
  // Captured coordinates can be negative, left of or above the tip; the signed macros keep them
  // so.
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (PtInRect(&cellArea_, point)) return 0;
  Hide();
  PassOn(WM_MOUSEMOVE, wParam, point);
  return 0;
}

LRESULT CCellTip::OnButton(WPARAM wParam, LPARAM lParam) {
  // Read before Hide, which makes the system send further messages to this same window.
  const UINT message = currentMessage();
  Hide();
  PassOn(message, wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  return 0;
}

LRESULT CCellTip::OnKey(WPARAM wParam, LPARAM lParam) {
  const UINT message = currentMessage();
  Hide();
  PostMessageW(list_, message, wParam, lParam);
  return 0;
}

LRESULT CCellTip::OnMouseActivate(WPARAM, LPARAM) { return MA_NOACTIVATE; }

LRESULT CCellTip::OnCaptureChanged(WPARAM wParam, LPARAM lParam) {
  // Without the mouse the tip could never learn that the pointer left.
  if (reinterpret_cast<HWND>(lParam) != hwnd() && visible()) ShowWindow(hwnd(), SW_HIDE);
  return Default(wParam, lParam);
}

void CCellTip::PassOn(UINT message, WPARAM wParam, POINT ownPoint) {
  POINT screen = ownPoint;
  ClientToScreen(hwnd(), &screen);
  HWND target = WindowFromPoint(screen);
  if (target == nullptr || target == hwnd()) return;
  // WM_NCHITTEST takes screen coordinates and tells which part of the target lies under the point.
  const LRESULT hit = SendMessageW(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
  if (hit != HTCLIENT && message != WM_LBUTTONDBLCLK) {
    // Over a frame, a caption or a scroll bar: the non-client form.
    UINT nonClient = WM_NCMOUSEMOVE;
    if (message == WM_LBUTTONDOWN) nonClient = WM_NCLBUTTONDOWN;
    if (message == WM_RBUTTONDOWN) nonClient = WM_NCRBUTTONDOWN;
    if (message == WM_MBUTTONDOWN) nonClient = WM_NCMBUTTONDOWN;
    // Non-client messages carry the hit code in wParam and a screen point, unlike the client form
    // below, whose point is relative to the target.
    PostMessageW(target, nonClient, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
    return;
  }
  POINT client = screen;
  ScreenToClient(target, &client);
  PostMessageW(target, message, wParam, MAKELPARAM(client.x, client.y));
}

}  // namespace zentalo::addressbook
