/*
 * Paints the header's items and runs its own column drag in place of the header control's. A press
 * on an item arms it, enough pointer travel starts the drag, and the release hands source and
 * target to mover_. StartDrag records the column widths in widths_, from which the drop position,
 * the marker and the frame size are worked out until the drag ends. The marker and the frame are
 * drawn straight onto the window and the screen, so markerShown_ and frameShown_ record what still
 * has to be erased. Fixed-width columns are guarded separately, by swallowing mouse messages near
 * their dividers.
 */
#include "addressbook/listctrl/win/report_header_ctrl.h"

#include <windowsx.h>

#include <string>

#include "addressbook/listctrl/list_rules.h"
#include "platform/gdi/text_out.h"
#include "platform/scoped_handle.h"
#include "platform/screen_dpi.h"

namespace zentalo::addressbook {

using zentalo::platform::kReflectBase;
using zentalo::platform::MessageMapEntry;
using zentalo::platform::ScopedBrush;
using zentalo::platform::SelectedObject;
using zentalo::platform::WindowDc;

namespace {

// Pointer travel that turns a press into a drag.
constexpr int kDragThreshold = 3;
constexpr COLORREF kMarkerColour = RGB(255, 0, 0);
// DrawDragFrame also depends on this: a frame up to twice as wide has no inside and is not drawn.
constexpr int kFrameThickness = 2;

}  // namespace

const MessageMapEntry<CReportHeaderCtrl> CReportHeaderCtrl::kMessageMap[] = {
    {kReflectBase + WM_DRAWITEM, &CReportHeaderCtrl::OnDrawItem},
    {WM_LBUTTONDOWN, &CReportHeaderCtrl::OnLButtonDown},
    {WM_MOUSEMOVE, &CReportHeaderCtrl::OnMouseMove},
    {WM_LBUTTONUP, &CReportHeaderCtrl::OnLButtonUp},
    {WM_LBUTTONDBLCLK, &CReportHeaderCtrl::OnLButtonDblClk},
    {WM_SETCURSOR, &CReportHeaderCtrl::OnSetCursor},
    {WM_CAPTURECHANGED, &CReportHeaderCtrl::OnCaptureChanged},
    {0, nullptr},
};

int CReportHeaderCtrl::ItemCount() const {
  return hwnd() != nullptr ? Header().ItemCount() : 0;
}

void CReportHeaderCtrl::MakeOwnerDrawn(int position) {
  // The flag is added to the present format, since OnDrawItem reads the justification bits back
  // from it. Repeating the call changes nothing.
  Header().SetItemFormat(position, Header().ItemFormat(position) | HDF_OWNERDRAW);
}

void CReportHeaderCtrl::SetSortColumn(int position, bool ascending) {
  // The position is kept even when it names no item or there is no window yet; -1 matches no item
  // in OnDrawItem and so means unsorted.
  sortColumn_ = position;
  sortAscending_ = ascending;
  if (position >= 0 && position < ItemCount()) MakeOwnerDrawn(position);
  if (hwnd() != nullptr) InvalidateRect(hwnd(), nullptr, TRUE);
}

bool CReportHeaderCtrl::RefusesWidth(int position, int width) const {
  // A fixed column refuses every width; for the others the rule in WidthChangeAllowed decides.
  return IsFixedWidth(position) || !WidthChangeAllowed(position, width);
}

int CReportHeaderCtrl::HitTest(POINT point, UINT* flags) const {
  return Header().HitTest(point, flags);
}

bool CReportHeaderCtrl::OverFixedDivider(POINT point) const {
  // With a 32-pixel cursor the zone reaches 16 pixels to both sides: a fixed column ending at x =
  // 100 claims 84 to 116, and so also the start of its right neighbour.
  const int half = GetSystemMetrics(SM_CXCURSOR) / 2;
  for (int position = 0; position < ItemCount(); ++position) {
    if (!IsFixedWidth(position)) continue;
    const RECT rect = Header().ItemRect(position);
    if (point.x >= rect.right - half && point.x <= rect.right + half && point.y >= rect.top && point.y < rect.bottom) {
      return true;
    }
  }
  return false;
}

// Painting ------------------------------------------------------------------

LRESULT CReportHeaderCtrl::OnDrawItem(WPARAM, LPARAM lParam) {
  const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  HDC dc = draw.hDC;
  const int position = static_cast<int>(draw.itemID);
  RECT rect = draw.rcItem;
  FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));

  const std::string caption = Header().ItemText(position);
  const int format = Header().ItemFormat(position);

  SelectedObject selectFont(dc, Header().Font());
  const SIZE space = zentalo::platform::TextExtent(dc, " ");
  RECT text = rect;
  // Two spaces of margin on both sides, measured in the header's font. With a 3-pixel space, an
  // item from 0 to 100 has its text between 6 and 94, or between 6 and 76 when it is the sorted
  // one.
  text.left += 2 * space.cx;
  text.right -= 2 * space.cx;
  // The sorted column keeps room on its right.
  if (position == sortColumn_) text.right -= 6 * space.cx;
  // A pressed item shifts its text a little right and down, like a pushed button.
  if (draw.itemState & ODS_SELECTED) OffsetRect(&text, 1, 2);
  UINT align = DT_LEFT;
  // The justification is a field, not separate flags, so it is masked and compared; left is the
  // value zero and stays the default.
  if ((format & HDF_JUSTIFYMASK) == HDF_CENTER) align = DT_CENTER;
  if ((format & HDF_JUSTIFYMASK) == HDF_RIGHT) align = DT_RIGHT;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  // No header image list is ever installed: a "3_" caption is drawn as text.
  zentalo::platform::DrawTextIn(dc, caption, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | align);
  // Inverting comes last so that it covers background and text alike; `rect` is still the whole
  // item, as only its copy `text` was narrowed.
  if (dragging_ && position == source_) InvertRect(dc, &rect);
  return TRUE;
}

// Drag and drop -------------------------------------------------------------

LRESULT CReportHeaderCtrl::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  UINT flags = 0;
  const int item = HitTest(point, &flags);
  // Returning without Default keeps the press from the header control, which would otherwise start
  // tracking the divider.
  if (OverFixedDivider(point)) return 0;  // no tracking of a fixed width
  // Only the body of an item arms a drag; a divider stays with the header control for resizing.
  // Default runs in both cases, so an ordinary click still works.
  if (item >= 0 && (flags & HHT_ONHEADER) && !(flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN))) {
    armed_ = true;
    source_ = item;
    armedAt_ = point;
  }
  return Default(wParam, lParam);
}

LRESULT CReportHeaderCtrl::OnMouseMove(WPARAM wParam, LPARAM lParam) {
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // The button is up although no release was seen here, so a running drag is cancelled without a
  // drop.
  if (!(wParam & MK_LBUTTON)) {
    if (dragging_) EndDrag(false, point);
    armed_ = false;
    return Default(wParam, lParam);
  }
  // Travel along one axis is enough: from (50, 8) the drag starts at (53, 8) but not yet at (52,
  // 10).
  if (armed_ && !dragging_ &&
      (abs(point.x - armedAt_.x) >= kDragThreshold || abs(point.y - armedAt_.y) >= kDragThreshold)) {
    StartDrag(point);
  }
  if (!dragging_) return Default(wParam, lParam);

  const int drop = DropPositionAt(point.x, widths_);
  // The marker is redrawn only when the target gap changes, while the frame follows each movement.
  if (drop != dropPosition_) {
    EraseMarker();
    dropPosition_ = drop;
    DrawMarker(drop);
  }
  POINT screen = point;
  ClientToScreen(hwnd(), &screen);
  DrawDragFrame(screen);
  return 0;
}

void CReportHeaderCtrl::StartDrag(POINT point) {
  // The header's own press state ends here: a button release far away
  // clears it without a click.
  DefaultProc(WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(-30000), static_cast<WORD>(-30000)));
  // Set only after the simulated release, so a capture change during that release finds no drag to
  // cancel in OnCaptureChanged.
  dragging_ = true;
  SetCapture(hwnd());
  // Widths in pixels by position, taken once: they must describe the same columns from the first
  // marker to the drop.
  widths_.clear();
  for (int position = 0; position < ItemCount(); ++position) {
    const RECT rect = Header().ItemRect(position);
    widths_.push_back(rect.right - rect.left);
    MakeOwnerDrawn(position);
  }
  RECT client{};
  GetClientRect(hwnd(), &client);
  dragSize_.cx = source_ >= 0 && source_ < static_cast<int>(widths_.size()) ? widths_[static_cast<std::size_t>(source_)] : 0;
  dragSize_.cy = client.bottom - client.top;
  // No real gap has this value, so the first movement draws a marker.
  dropPosition_ = -1;
  (void)point;
  InvalidateRect(hwnd(), nullptr, TRUE);
}

LRESULT CReportHeaderCtrl::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
  armed_ = false;
  if (!dragging_) return Default(wParam, lParam);
  EndDrag(true, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  return 0;
}

void CReportHeaderCtrl::EndDrag(bool drop, POINT point) {
  // Frame and marker go first, while frame_ and markerArea_ still tell where they were drawn.
  EraseDragFrame();
  EraseMarker();
  // Cleared before ReleaseCapture: the WM_CAPTURECHANGED it causes would otherwise look like a
  // drag taken away by another window.
  dragging_ = false;
  armed_ = false;
  if (GetCapture() == hwnd()) ReleaseCapture();
  if (drop) {
    const int target = DropPositionAt(point.x, widths_);
    if (DropMovesColumn(source_, target) && mover_) {
      // Worked out before mover_ rearranges the columns, from the positions as they were. Moving
      // column 1 in front of column 3 leaves it at position 2, and a sort mark on it has to
      // follow.
      const int sorted = SortedPositionAfterMove(sortColumn_, source_, target);
      mover_(source_, target);
      sortColumn_ = sorted;
    }
  }
  source_ = -1;
  dropPosition_ = -1;
  InvalidateRect(hwnd(), nullptr, TRUE);
}

LRESULT CReportHeaderCtrl::OnCaptureChanged(WPARAM wParam, LPARAM lParam) {
  // Someone else took the mouse: the drag ends without a drop.
  if (dragging_ && reinterpret_cast<HWND>(lParam) != hwnd()) {
    EraseDragFrame();
    EraseMarker();
    dragging_ = false;
    armed_ = false;
    InvalidateRect(hwnd(), nullptr, TRUE);
  }
  return Default(wParam, lParam);
}

void CReportHeaderCtrl::DrawMarker(int position) {
  int x = 0;
  // The gap in front of `position` lies at the sum of the widths before it: with widths 100, 80
  // and 60, position 2 gives x = 180, and position 3 the right end at 240.
  for (int i = 0; i < position && i < static_cast<int>(widths_.size()); ++i) x += widths_[static_cast<std::size_t>(i)];
  RECT client{};
  GetClientRect(hwnd(), &client);
  const int h = client.bottom - client.top;
  WindowDc dc(hwnd());
  // Pen and brush are declared before the selections, so they are deselected before they are
  // deleted.
  ScopedBrush red(CreateSolidBrush(kMarkerColour));
  zentalo::platform::ScopedPen redPen(CreatePen(PS_SOLID, 1, kMarkerColour));
  SelectedObject selectBrush(dc.get(), red.get());
  SelectedObject selectPen(dc.get(), redPen.get());
  // A triangle 7 pixels wide and 8 high at 96 DPI, pointing up at the gap.
  const int half = zentalo::platform::ScaleToScreen(3);
  const int tall = zentalo::platform::ScaleToScreen(8);
  // At 96 DPI, with x = 180 and a header 20 high, the corners are (177, 19), (183, 19) and (180,
  // 12).
  const POINT corners[3] = {{x - half, h - 1}, {x + half, h - 1}, {x, h - tall}};
  Polygon(dc.get(), corners, 3);
  markerArea_ = RECT{x - half - 1, h - tall, x + half + 1, h};
  markerShown_ = true;
}

void CReportHeaderCtrl::EraseMarker() {
  if (!markerShown_) return;
  markerShown_ = false;
  RECT area = markerArea_;
  InflateRect(&area, 1, 1);
  InvalidateRect(hwnd(), &area, TRUE);
  // Repaints at once, so that the old triangle is gone before DrawMarker paints the next one
  // directly.
  UpdateWindow(hwnd());
}

// The frame is drawn inverted on the screen, so drawing it again removes it.
namespace {
void InvertFrame(const RECT& r) {
  // DCX_LOCKWINDOWUPDATE permits drawing even while a LockWindowUpdate is in force; a plain screen
  // DC is the fallback.
  HDC screen = GetDCEx(nullptr, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
  if (screen == nullptr) screen = GetDC(nullptr);
  const zentalo::platform::WindowDc owner(nullptr, screen);
  HDC dc = owner.get();
  if (dc == nullptr) return;
  const int t = kFrameThickness;
  PatBlt(dc, r.left, r.top, r.right - r.left, t, DSTINVERT);
  PatBlt(dc, r.left, r.bottom - t, r.right - r.left, t, DSTINVERT);
  // The upright strips leave out the corners, which the horizontal ones have covered: inverted
  // twice, they would show the old pixels again.
  PatBlt(dc, r.left, r.top + t, t, r.bottom - r.top - 2 * t, DSTINVERT);
  PatBlt(dc, r.right - t, r.top + t, t, r.bottom - r.top - 2 * t, DSTINVERT);
}
}  // namespace

void CReportHeaderCtrl::DrawDragFrame(POINT screenPoint) {
  // Must come before frame_ changes, because erasing inverts the old rectangle once more.
  EraseDragFrame();
  // The right and bottom edges are the left and top plus the full size, so halving an odd size
  // loses nothing: a width of 101 runs from x - 50 to x + 51.
  frame_ = RECT{screenPoint.x - dragSize_.cx / 2, screenPoint.y - dragSize_.cy / 2,
                screenPoint.x - dragSize_.cx / 2 + dragSize_.cx, screenPoint.y - dragSize_.cy / 2 + dragSize_.cy};
  if (frame_.right - frame_.left <= 2 * kFrameThickness) return;
  InvertFrame(frame_);
  frameShown_ = true;
}

void CReportHeaderCtrl::EraseDragFrame() {
  if (!frameShown_) return;
  InvertFrame(frame_);
  frameShown_ = false;
}

// Resizing ------------------------------------------------------------------

LRESULT CReportHeaderCtrl::OnLButtonDblClk(WPARAM wParam, LPARAM lParam) {
  // A double click on a fixed column's divider would size it to its texts.
  if (OverFixedDivider(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) return 0;
  return Default(wParam, lParam);
}

LRESULT CReportHeaderCtrl::OnSetCursor(WPARAM wParam, LPARAM lParam) {
  // WM_SETCURSOR carries no position, so the pointer is asked for.
  POINT point{};
  GetCursorPos(&point);
  ScreenToClient(hwnd(), &point);
  if (OverFixedDivider(point)) {
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
    // TRUE ends the processing here; Default would let the header set its resize cursor.
    return TRUE;
  }
  return Default(wParam, lParam);
}

}  // namespace zentalo::addressbook
