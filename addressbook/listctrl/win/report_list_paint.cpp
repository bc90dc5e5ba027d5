// The list's painting: its owner-drawn rows, the empty list and the scroll
// bars it always shows, and the row colour an owner sets.
#include "addressbook/listctrl/win/report_list_ctrl.h"

#include "platform/gdi/text_out.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zentalo::addressbook {

using zentalo::platform::SelectedObject;

namespace {

// Only the justification bits of the column format decide, so image or other LVCFMT bits in the
// same value do not disturb the switch. LVCFMT_LEFT is zero and falls to the default.
UINT AlignmentFlags(int format) {
  switch (format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
      return DT_RIGHT;
    case LVCFMT_CENTER:
      return DT_CENTER;
    default:
      return DT_LEFT;
  }
}

}  // namespace

LRESULT CReportListCtrl::OnPaint(WPARAM wParam, LPARAM lParam) {
  const bool rows = RowCount() > 0;
  if (!rows) {
    // No rows: the area below the header is plain row background.
    zentalo::platform::PaintDc dc(hwnd());
    // Only the header's height is used, so its screen coordinates need no conversion: top 200 and
    // bottom 224 move the fill down by 24. With a hidden or absent header the zeroed rectangle
    // leaves the client area whole.
    RECT client{};
    GetClientRect(hwnd(), &client);
    RECT header{};
    if (header_.hwnd() != nullptr && IsWindowVisible(header_.hwnd())) GetWindowRect(header_.hwnd(), &header);
    client.top += header.bottom - header.top;
    zentalo::platform::ScopedBrush brush(CreateSolidBrush(rowBackground_));
    FillRect(dc.get(), &client, brush.get());
  } else {
    // The list view draws the rows inside its own paint, through
    // WM_DRAWITEM, with the columns read once here.
    paintColumns_ = ReadPaintColumns();
    // The list view sends its draw requests synchronously from within Default, so the flag is set
    // exactly while paintColumns_ is fresh. OnDrawItem relies on it to choose between these
    // columns and a new read.
    painting_ = true;
    Default(wParam, lParam);
    painting_ = false;
  }
  // On an empty list paintColumns_ still holds whatever the last paint with rows read, so nullptr
  // is passed and the widths are read anew.
  ShowScrollBarsAlways(rows ? &paintColumns_ : nullptr);
  return 0;
}

std::vector<CReportListCtrl::PaintColumn> CReportListCtrl::ReadPaintColumns() const {
  std::vector<PaintColumn> columns(static_cast<std::size_t>(ColumnCount()));
  for (int column = 0; column < ColumnCount(); ++column) {
    PaintColumn& paint = columns[static_cast<std::size_t>(column)];
    paint.width = View().ColumnWidth(column);
    paint.format = View().ColumnFormat(column);
  }
  return columns;
}

void CReportListCtrl::ShowScrollBarsAlways(const std::vector<PaintColumn>* columns) {
  // ShowScrollBar can change the client area and so send size messages before it returns. The flag
  // makes a nested call return at once instead of recursing.
  if (!(style_ & RLS_SCROLLBARS) || fixingScrollBars_ || hwnd() == nullptr) return;
  fixingScrollBars_ = true;
  const LONG windowStyle = GetWindowLongW(hwnd(), GWL_STYLE);
  // Both style bits must be present. If even one bar is missing, both are shown again.
  if ((windowStyle & (WS_VSCROLL | WS_HSCROLL)) != (WS_VSCROLL | WS_HSCROLL)) ShowScrollBar(hwnd(), SB_BOTH, TRUE);
  const int perPage = View().CountPerPage();
  // With 5 rows and room for 20 the vertical bar stays visible but greyed out. A list of exactly
  // one page is not disabled here.
  if (RowCount() < perPage) EnableScrollBar(hwnd(), SB_VERT, ESB_DISABLE_BOTH);
  int rowWidth = 0;
  if (columns != nullptr) {
    for (const PaintColumn& column : *columns) rowWidth += column.width;
  } else {
    for (int i = 0; i < ColumnCount(); ++i) rowWidth += View().ColumnWidth(i);
  }
  RECT client{};
  GetClientRect(hwnd(), &client);
  // An empty list greys the horizontal bar whatever its column widths. Otherwise columns 300 wide
  // in a client area of 400 do so, while an exact fit does not.
  if (RowCount() == 0 || rowWidth < client.right) EnableScrollBar(hwnd(), SB_HORZ, ESB_DISABLE_BOTH);
  fixingScrollBars_ = false;
}

// The text background an owner sets is the rows' background: recorded,
// then passed on.
LRESULT CReportListCtrl::OnSetTextBkColor(WPARAM wParam, LPARAM lParam) {
  // Both DrawRow and the empty-list fill in OnPaint take their colour from this member, not from
  // the list view.
  rowBackground_ = static_cast<COLORREF>(lParam);
  return Default(wParam, lParam);
}

// Painting ------------------------------------------------------------------

LRESULT CReportListCtrl::OnMeasureItem(WPARAM, LPARAM lParam) {
  reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(rowHeight_);
  return TRUE;
}

// A draw request arriving outside OnPaint reads the columns itself, because the stored ones may
// predate a change of width or order.
LRESULT CReportListCtrl::OnDrawItem(WPARAM, LPARAM lParam) {
  const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (painting_) {
    DrawRow(item, paintColumns_);
  } else {
    DrawRow(item, ReadPaintColumns());
  }
  return TRUE;
}

// Starts from a cleared CellInfo, so nothing carries over from the previous cell. Without a
// handler, or when it returns 0, the flags are cleared again: DrawRow ignores the return value and
// then falls back to the normal font and the row's text colour.
bool CReportListCtrl::AskCellFormat(int row, int columnId, std::uint32_t itemData, CellInfo& info) const {
  info = CellInfo{};
  info.operation = 0;
  info.controlId = id();
  info.row = row;
  info.columnId = columnId;
  info.itemData = itemData;
  const LRESULT answer = cellInfoHandler_ ? cellInfoHandler_(owner(), info) : 0;
  if (answer == 0) info.flags = 0;
  return answer != 0;
}

// The first match wins: flags 0x3, bold and italic, give the bold font. The font flag with a null
// handle falls through to the style bits.
HFONT CReportListCtrl::FontFor(const CellInfo& info) const {
  if ((info.flags & kCellFont) && info.font != nullptr) return info.font;
  if (info.flags & kCellBold) return boldFont_.get();
  if (info.flags & kCellItalic) return italicFont_.get();
  if (info.flags & kCellUnderline) return underlineFont_.get();
  return normalFont_.get();
}

// Goes from display position to column id to bit, so the sets survive a reordering of columns. Ids
// 32 apart share a bit: 35 and 3 both use bit 3.
bool CReportListCtrl::ColumnInMask(std::uint32_t mask, int column) const {
  return (mask & ColumnBit(ColumnIdAt(column))) != 0;
}

void CReportListCtrl::DrawRow(const DRAWITEMSTRUCT& item, const std::vector<PaintColumn>& columns) {
  HDC dc = item.hDC;
  const int row = static_cast<int>(item.itemID);
  if (row < 0 || row >= RowCount()) return;
  const std::uint32_t data = rows_.ItemData(row);
  const bool hasFocus = GetFocus() == hwnd();
  const bool showSelAlways = (GetWindowLongW(hwnd(), GWL_STYLE) & LVS_SHOWSELALWAYS) != 0;
  const UINT state = View().ItemState(row, LVIS_SELECTED | LVIS_FOCUSED | LVIS_DROPHILITED);
  // A selected row is highlighted only while the list has the focus or carries LVS_SHOWSELALWAYS.
  // A drop target is highlighted regardless of focus.
  const bool highlighted = ((state & LVIS_SELECTED) && (hasFocus || showSelAlways)) || (state & LVIS_DROPHILITED);
  const bool focusedRow = (state & LVIS_FOCUSED) != 0;
  const COLORREF background = highlighted ? selectionBackground_ : rowBackground_;
  const COLORREF text = highlighted ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_BTNTEXT);

  RECT client{};
  GetClientRect(hwnd(), &client);
  RECT rowRect = item.rcItem;
  if ((style_ & RLS_FILL_WIDTH) && rowRect.right < client.right) rowRect.right = client.right;
  zentalo::platform::ScopedBrush backgroundBrush(CreateSolidBrush(background));
  FillRect(dc, &rowRect, backgroundBrush.get());

  RECT clip{};
  GetClipBox(dc, &clip);
  const int saved = SaveDC(dc);
  SetBkMode(dc, TRANSPARENT);
  std::string scratch;
  int left = item.rcItem.left;
  const int columnCount = std::min(ColumnCount(), static_cast<int>(columns.size()));
  for (int column = 0; column < columnCount; ++column) {
    const PaintColumn& paint = columns[static_cast<std::size_t>(column)];
    const int width = paint.width;
    RECT cell{left, item.rcItem.top, left + width, item.rcItem.bottom};
    // Advanced before the checks below, so a column skipped for lying outside the clip box still
    // shifts the ones after it.
    left += width;
    if (cell.left > client.right) break;  // nothing further is visible
    if (cell.right < clip.left || cell.left > clip.right) continue;
    const int columnId = ColumnIdAt(column);

    COLORREF cellText = text;
    HFONT font = normalFont_.get();
    if (style_ & RLS_CELL_FORMAT) {
      CellInfo info;
      AskCellFormat(row, columnId, data, info);
      font = FontFor(info);
      if (info.flags & kCellTextColor) cellText = info.textColor;
    }
    // Comes after the owner's answer, so the focus cell keeps the owner's font but not its text
    // colour, which might not suit the background filled in here.
    if ((style_ & RLS_FOCUS_CELL) && focusedRow && column == focusColumn_) {
      // The current cell stands out inside the selection.
      zentalo::platform::ScopedBrush cellBrush(CreateSolidBrush(rowBackground_));
      FillRect(dc, &cell, cellBrush.get());
      cellText = GetSysColor(COLOR_BTNTEXT);
    }
    const std::string_view cellString = Text(row, columnId, scratch);
    if ((style_ & RLS_IMAGE_COLUMNS) && ColumnInMask(imageMask_, column)) {
      continue;  // no cell image list is ever installed: image cells stay empty
    }
    if (!cellString.empty()) {
      // The first column sits closer to its edges: a cell from 0 to 100 has its text between 2 and
      // 98, a later one from 100 to 200 between 106 and 194.
      const int inset = column == 0 ? 2 : 6;
      RECT textRect{cell.left + inset, cell.top, cell.right - inset, cell.bottom};
      SelectedObject selectFont(dc, font);
      SetTextColor(dc, cellText);
      UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | AlignmentFlags(paint.format);
      if (column != 0) flags |= DT_END_ELLIPSIS;
      zentalo::platform::DrawTextIn(dc, cellString, textRect, flags);
    }
  }

  SelectedObject selectPen(dc, gridPen_.get());
  // Without full-width rows the line ends where the column loop stopped. That is the end of the
  // last column or, after the early break, a point beyond the client's right edge, so the visible
  // part is always covered.
  const int lineRight = (style_ & RLS_FILL_WIDTH) ? rowRect.right : left;
  if (style_ & RLS_VERT_LINES) {
    int x = item.rcItem.left;
    for (int column = 0; column < columnCount; ++column) {
      x += columns[static_cast<std::size_t>(column)].width;
      // The line takes the last pixel column inside the cell: widths 40 and 100 from 0 put lines
      // at 39 and 139.
      MoveToEx(dc, x - 1, item.rcItem.top, nullptr);
      LineTo(dc, x - 1, item.rcItem.bottom);
    }
  }
  if (style_ & RLS_HORZ_LINES) {
    MoveToEx(dc, item.rcItem.left, item.rcItem.bottom - 1, nullptr);
    LineTo(dc, lineRight, item.rcItem.bottom - 1);
  }
  RestoreDC(dc, saved);
  // Drawn last, over the finished row and with the device context's own settings restored, because
  // DrawFocusRect inverts the pixels it finds.
  if (focusedRow && hasFocus) {
    RECT focusRect = rowRect;
    DrawFocusRect(dc, &focusRect);
  }
}

}  // namespace zentalo::addressbook
