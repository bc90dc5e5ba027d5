/*
 * Runs a virtual, owner-drawn Win32 list view: the rows live in rows_ as 32-bit item data, and the
 * cell texts are pulled from textSource_ whenever something needs them. The list view itself holds
 * an item count plus selection and focus by row index, so a change that moves rows reads
 * CurrentMarks first, lets rows_ translate the marks, and then puts them back. Input arrives
 * through kMessageMap, partly as direct messages and partly as notifications reflected from the
 * parent. Columns are display positions towards the list view and ids towards the text source, the
 * layout and the masks; ColumnIdAt converts between them.
 */
#include "addressbook/listctrl/win/report_list_ctrl.h"

#include <windowsx.h>

#include <algorithm>

#include "addressbook/listctrl/list_rules.h"
#include "platform/application.h"
#include "platform/controls/list_view.h"
#include "platform/gdi/font.h"
#include "platform/text_buffer.h"
#include "platform/screen_dpi.h"

namespace zentalo::addressbook {

using zentalo::platform::kReflectBase;
using zentalo::platform::MessageMapEntry;
using zentalo::platform::OnNotifyCode;

namespace {

// Cell texts read through the list view; longer ones are cut.
constexpr int kCellTextBuffer = 4096;

}  // namespace

// Entries built on kReflectBase or OnNotifyCode serve messages the list view sends to its parent
// and gets handed back; the plain ones catch messages sent to the list view itself. The zero entry
// ends the table and has to stay last.
const MessageMapEntry<CReportListCtrl> CReportListCtrl::kMessageMap[] = {
    {kReflectBase + WM_MEASUREITEM, &CReportListCtrl::OnMeasureItem},
    {kReflectBase + WM_DRAWITEM, &CReportListCtrl::OnDrawItem},
    OnNotifyCode<CReportListCtrl>(LVN_GETDISPINFOW, &CReportListCtrl::OnGetDispInfoW),
    OnNotifyCode<CReportListCtrl>(NM_CLICK, &CReportListCtrl::OnClick),
    OnNotifyCode<CReportListCtrl>(LVN_KEYDOWN, &CReportListCtrl::OnListKeyDown),
    // The header's notifications come to the list view, its parent.
    {WM_NOTIFY, &CReportListCtrl::OnHeaderNotify},
    {WM_KEYDOWN, &CReportListCtrl::OnKeyDown},
    {WM_LBUTTONDOWN, &CReportListCtrl::OnTakeFocus},
    {WM_LBUTTONDBLCLK, &CReportListCtrl::OnTakeFocus},
    {WM_VSCROLL, &CReportListCtrl::OnScroll},
    {WM_HSCROLL, &CReportListCtrl::OnScroll},
    {WM_MOUSEWHEEL, &CReportListCtrl::OnScroll},
    {WM_MOUSEMOVE, &CReportListCtrl::OnMouseMove},
    {WM_KILLFOCUS, &CReportListCtrl::OnKillFocus},
    {WM_SIZE, &CReportListCtrl::OnSize},
    {WM_PAINT, &CReportListCtrl::OnPaint},
    {LVM_SETTEXTBKCOLOR, &CReportListCtrl::OnSetTextBkColor},
    {WM_NCDESTROY, &CReportListCtrl::OnNcDestroy},
    {0, nullptr},
};

// The header callbacks capture this, so the control has to stay at one address for as long as
// header_ can call them.
CReportListCtrl::CReportListCtrl()
    : rowBackground_(GetSysColor(COLOR_WINDOW)),
      selectionBackground_(GetSysColor(COLOR_HIGHLIGHT)) {
  HFONT gui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  normalFont_.reset(zentalo::platform::DerivedFont(gui, 0, false, false));
  boldFont_.reset(zentalo::platform::DerivedFont(gui, FW_BOLD, false, false));
  underlineFont_.reset(zentalo::platform::DerivedFont(gui, 0, false, true));
  italicFont_.reset(zentalo::platform::DerivedFont(gui, 0, true, false));
  gridPen_.reset(CreatePen(PS_SOLID, 1, RGB(192, 192, 192)));
  header_.SetColumnMover([this](int source, int drop) { MoveColumn(source, drop); });
  // The header asks by position, the layout answers by id. With no layout, or an id the layout
  // doesn't define, the column counts as resizable.
  header_.SetFixedWidthQuery([this](int position) {
    const int id = ColumnIdAt(position);
    if (id < 0 || layout_ == nullptr) return false;
    const int index = layout_->FindColumn(id);
    return index >= 0 && (layout_->definition(index).flags & kColumnFixedWidth) != 0;
  });
}

// Destroys the window while the members still exist: its last messages run handlers such as
// OnNcDestroy, which uses tip_.
CReportListCtrl::~CReportListCtrl() { Destroy(); }

bool CReportListCtrl::Create(HWND parent, int id, const RECT& rect) {
  // LVS_OWNERDATA makes the list view keep only a count and ask for contents through
  // LVN_GETDISPINFO. LVS_OWNERDRAWFIXED is what brings WM_MEASUREITEM and WM_DRAWITEM, and
  // LVS_SINGLESEL is why SelectedRow can stop at the first selected item.
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL |
                      LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED | LVS_OWNERDATA;
  if (!CreateControl("SysListView32", "", style, 0, rect.left, rect.top, rect.right - rect.left,
                     rect.bottom - rect.top, parent, id)) {
    return false;
  }
  View().SetFont(normalFont_.get(), false);
  return AttachHeader();
}

bool CReportListCtrl::AttachHeader() {
  // Only report view has a header to take over. The header and the tooltip are each set up only
  // while they have no window, so calling this again doesn't attach them twice.
  if (hwnd() == nullptr || (GetWindowLongW(hwnd(), GWL_STYLE) & LVS_TYPEMASK) != LVS_REPORT) return false;
  if (header_.hwnd() == nullptr) {
    if (!header_.Subclass(View().Header())) return false;
  }
  if (tip_.hwnd() == nullptr && !tip_.Create(hwnd())) return false;
  SetWindowLongW(hwnd(), GWL_STYLE, GetWindowLongW(hwnd(), GWL_STYLE) | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
  return true;
}

// Replaces the current layout, so references and pointers to the earlier one dangle. The columns
// on screen don't change until ApplyColumnLayout runs.
ColumnLayout& CReportListCtrl::NewColumnLayout() {
  layout_ = std::make_unique<ColumnLayout>();
  return *layout_;
}

void CReportListCtrl::ApplyColumnLayout() {
  if (layout_ != nullptr) ApplyLayout(*layout_);
}

// Removal comes before adding, so a bit given in both ends up set. The style is remembered even
// without a window. Any position flags are joined with no-move, no-size and no-z-order, so
// SWP_FRAMECHANGED, for example, refreshes the frame without shifting the control.
void CReportListCtrl::SetListStyle(DWORD remove, DWORD add, UINT positionFlags) {
  style_ = (style_ & ~remove) | add;
  if (hwnd() == nullptr) return;
  if (positionFlags == 0) {
    InvalidateRect(hwnd(), nullptr, TRUE);
  } else {
    SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0, positionFlags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  }
}

void CReportListCtrl::SetRowHeight(int height) {
  rowHeight_ = height;
  if (hwnd() == nullptr) return;
  // The list view measures its rows again when its position "changes".
  RECT rect{};
  // GetWindowRect gives screen coordinates, but SetWindowPos places a child in its parent's client
  // coordinates, hence the mapping of both corners.
  GetWindowRect(hwnd(), &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(hwnd()), reinterpret_cast<POINT*>(&rect), 2);
  // One pixel wider and then back, for example 680 to 681 to 680: setting the same rectangle would
  // not count as a change, and the new height would not be asked for through WM_MEASUREITEM.
  SetWindowPos(hwnd(), nullptr, rect.left, rect.top, rect.right - rect.left + 1, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(hwnd(), nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// `row` counts shown rows and `columnId` is an id, not a position. The result may point into
// `scratch`, so the caller keeps that alive while using it. An index out of range or a missing
// source gives an empty text.
std::string_view CReportListCtrl::Text(int row, int columnId, std::string& scratch) const {
  if (row < 0 || row >= RowCount()) return {};
  const std::uint32_t data = rows_.ItemData(row);
  if (textSource_ != nullptr) return textSource_->CellText(row, columnId, data, scratch);
  return {};
}

// Sorting -----------------------------------------------------------------

void CReportListCtrl::SortContextColumn(bool ascending) {
  SetFocus(hwnd());
  if (!SortsColumnAt(contextColumn_)) return;
  const int id = ColumnIdAt(contextColumn_);
  HCURSOR previousCursor = SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
  header_.SetSortColumn(contextColumn_, ascending);

  // The marks are indices, so they have to be read while the old order still holds. With Young,
  // adams, Adams and row 0 selected, an ascending sort gives adams, Adams, Young, and the
  // selection has to go to row 2.
  const RowModel::Marks before = CurrentMarks();
  const bool value = (valueMask_ & ColumnBit(id)) != 0;
  const bool numeric = (numericMask_ & ColumnBit(id)) != 0;
  // Every row is sorted, those a filter hides too.
  const RowModel::Marks after = rows_.Sort(
      [this, id](int index, std::string& scratch) -> std::string_view {
        if (textSource_ == nullptr) return {};
        return textSource_->CellText(index, id, rows_.AllItemData(index), scratch);
      },
      RowModel::SortLevel{id, value, numeric, ascending}, before);
  PlaceMarks(after, before.selected >= 0);
  InvalidateRect(hwnd(), nullptr, FALSE);
  SetCursor(previousCursor);
}

// Without a layout every existing column sorts, and so does one whose id the layout doesn't
// define; otherwise kColumnSortable decides. A negative position, such as an unset context column,
// never sorts.
bool CReportListCtrl::SortsColumnAt(int position) const {
  if (position < 0 || position >= ColumnCount() || !(style_ & RLS_SORTING)) return false;
  if (layout_ == nullptr) return true;
  const int index = layout_->FindColumn(ColumnIdAt(position));
  return index < 0 || (layout_->definition(index).flags & kColumnSortable) != 0;
}

// Builds the level from the same masks as SortContextColumn, so the result can be compared with
// the entries of rowOrder(). Change both together.
RowModel::SortLevel CReportListCtrl::LevelAt(int position, bool ascending) const {
  const int id = ColumnIdAt(position);
  return RowModel::SortLevel{id, (valueMask_ & ColumnBit(id)) != 0, (numericMask_ & ColumnBit(id)) != 0, ascending};
}

// Passes row -1, the text source's sign to go by the item data alone, because a row being placed
// has no settled index yet. The function captures this and must not outlive the control.
RowModel::ItemText CReportListCtrl::ItemText() const {
  return [this](const RowModel::SortLevel& level, std::uint32_t itemData, std::string& scratch) -> std::string_view {
    if (textSource_ == nullptr) return {};
    return textSource_->CellText(-1, level.column, itemData, scratch);
  };
}

// The count is refreshed between the change and PlaceMarks, since a mark may now belong at an
// index beyond the old count, which the list view would not accept.
void CReportListCtrl::InsertRows(const std::vector<std::uint32_t>& itemData) {
  if (itemData.empty()) return;
  const RowModel::Marks before = CurrentMarks();
  const RowModel::Marks after = rows_.Insert(itemData, ItemText(), before);
  RefreshItemCount();
  PlaceMarks(after, before.selected >= 0);
}

void CReportListCtrl::RowChanged(std::uint32_t itemData) {
  const RowModel::Marks before = CurrentMarks();
  PlaceMarks(rows_.Reposition(itemData, ItemText(), before), before.selected >= 0);
}

void CReportListCtrl::RemoveAndRenumber(std::uint32_t itemData) {
  const RowModel::Marks before = CurrentMarks();
  const RowModel::Marks after = rows_.RemoveAndRenumber(itemData, before);
  RefreshItemCount();
  PlaceMarks(after, before.selected >= 0);
}

// Searching from -1 starts at the first row. Without a window both marks are -1, meaning none.
RowModel::Marks CReportListCtrl::CurrentMarks() const {
  const int focused =
      hwnd() != nullptr
          ? View().NextItem(-1, LVNI_FOCUSED)
          : -1;
  return RowModel::Marks{SelectedRow(), focused};
}

// `hadSelection` tells "nothing was selected", where the selection is left alone, from "the
// selected row is gone", where SelectRow gets -1 and clears it. Focus is set first because
// SelectRow also moves the focus to the row it selects.
void CReportListCtrl::PlaceMarks(const RowModel::Marks& marks, bool hadSelection) {
  // The list view keeps selection and focus by index: they follow their rows.
  if (marks.focused >= 0) {
    View().SetItemState(marks.focused, LVIS_FOCUSED, LVIS_FOCUSED);
  }
  if (hadSelection) SelectRow(marks.selected);
  const int first = SelectedRow();
  if (first >= 0) View().EnsureVisible(first);
}

// Rows ----------------------------------------------------------------------

void CReportListCtrl::SetItemStateOf(int row, UINT mask, UINT state) {
  View().SetItemState(row, mask, state);
}

// Keeps the pointer without owning it, so the filter must live until another one, or nullptr, is
// set; Refilter passes the same pointer again.
void CReportListCtrl::SetRowFilter(const RowFilter* filter) {
  filterOf_ = filter;
  if (hwnd() == nullptr) {
    rows_.SetFilter(filter, RowModel::Marks{});
    return;
  }
  const RowModel::Marks before = CurrentMarks();
  // The marks come off their rows first: the list view keeps them by index.
  // Row by row, never for all rows at once, which the list view does item
  // by item over every row.
  if (before.selected >= 0) SetItemStateOf(before.selected, LVIS_SELECTED | LVIS_FOCUSED, 0);
  if (before.focused >= 0) SetItemStateOf(before.focused, LVIS_FOCUSED, 0);
  const RowModel::Marks after = rows_.SetFilter(filter, before);
  // The new count must be known before the marks return. With five rows and row 3 selected, a
  // filter hiding rows 0 and 1 clears the mark at 3, sets the count to 3 and marks row 1.
  View().SetItemCount(rows_.Count(), LVSICF_NOSCROLL);
  if (after.focused >= 0) SetItemStateOf(after.focused, LVIS_FOCUSED, LVIS_FOCUSED);
  if (after.selected >= 0) {
    SetItemStateOf(after.selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    View().EnsureVisible(after.selected);
  }
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void CReportListCtrl::RefreshItemCount() {
  if (hwnd() == nullptr) return;
  // LVSICF_NOSCROLL keeps the scroll position when the count changes.
  View().SetItemCount(rows_.Count(), LVSICF_NOSCROLL);
}

// Hands the model no texts to place the rows by, unlike InsertRows, and updates the count once for
// the whole batch.
void CReportListCtrl::AppendRows(const std::vector<std::uint32_t>& itemData) {
  rows_.Append(itemData);
  RefreshItemCount();
}

void CReportListCtrl::DeleteAllRows() {
  // The model is emptied first, so a text request arriving during the deletion finds no rows and
  // gets an empty answer.
  rows_.Clear();
  if (hwnd() != nullptr) View().DeleteAllItems();
  RefreshItemCount();
}

std::uint32_t CReportListCtrl::ItemData(int row) const { return rows_.ItemData(row); }

int CReportListCtrl::FindRow(std::uint32_t itemData) const { return rows_.FindRow(itemData); }

int CReportListCtrl::SelectedRow() const {
  if (hwnd() == nullptr) return -1;
  return View().NextItem(-1, LVNI_SELECTED);
}

// The old selection is always cleared first, so an index out of range, such as -1, is the way to
// select nothing. The focus stays where it was in that case.
void CReportListCtrl::SelectRow(int row) {
  if (hwnd() == nullptr) return;
  View().SetItemState(-1, LVIS_SELECTED, 0);
  if (row < 0 || row >= RowCount()) return;
  View().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Cells ---------------------------------------------------------------------

int CReportListCtrl::ColumnIdAt(int position) const {
  return position >= 0 && position < ColumnCount() ? columnIds_[static_cast<std::size_t>(position)] : -1;
}

RECT CReportListCtrl::CellRect(int row, int column) const {
  if (hwnd() == nullptr || row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return RECT{};
  RECT rect = View().ItemRect(row, LVIR_BOUNDS);
  // The row's bounds already include the horizontal scroll, so adding up the widths before the
  // column is enough. Unscrolled, with widths 40, 100 and 100, column 2 spans 140 to 240.
  int left = rect.left;
  for (int i = 0; i < column; ++i) left += View().ColumnWidth(i);
  rect.left = left;
  rect.right = left + View().ColumnWidth(column);
  return rect;
}

CReportListCtrl::Cell CReportListCtrl::HitTestCell(POINT point) const {
  Cell cell;
  if (hwnd() == nullptr) return cell;
  const int top = View().TopIndex();
  const int perPage = View().CountPerPage();
  // The count per page covers fully visible rows only; the extra one takes in a row cut off at the
  // bottom. With top 10 and 20 per page, rows 10 to 30 are tested, as far as they exist.
  const int last = std::min(top + perPage + 1, RowCount());
  for (int row = std::max(top, 0); row < last; ++row) {
    const RECT rect = View().ItemRect(row, LVIR_BOUNDS);
    if (point.y < rect.top || point.y >= rect.bottom) continue;
    int left = rect.left;
    for (int column = 0; column < ColumnCount(); ++column) {
      const int right = left + View().ColumnWidth(column);
      if (point.x >= left && point.x <= right) {
        cell.row = row;
        cell.column = column;
        return cell;
      }
      left = right;
    }
    // The point is level with this row but beside its columns. The cell is still unset, so callers
    // see row -1, as for a point below the last row.
    return cell;
  }
  return cell;
}

// `column` is a position. The list view holds no texts, so the request comes back through
// OnGetDispInfoW.
std::string CReportListCtrl::GetCellText(int row, int column) const {
  if (hwnd() == nullptr) return {};
  return View().ItemText(row, column, kCellTextBuffer - 1);
}

LRESULT CReportListCtrl::OnGetDispInfoW(WPARAM, LPARAM lParam) {
  LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(lParam)->item;
  if (item.mask & LVIF_PARAM) item.lParam = static_cast<LPARAM>(ItemData(item.iItem));
  if (item.mask & LVIF_IMAGE) item.iImage = 0;
  // A missing buffer or a size of zero or less is left untouched. Otherwise the text is cut to fit
  // with its ending NUL: "Young" into 5 characters becomes "Youn", into 6 it is whole.
  if ((item.mask & LVIF_TEXT) && item.pszText != nullptr && item.cchTextMax > 0) {
    std::string scratch;
    zentalo::platform::CopyToWideBuffer(Text(item.iItem, ColumnIdAt(item.iSubItem), scratch), item.pszText,
                                        static_cast<std::size_t>(item.cchTextMax));
  }
  return 0;
}

// Mouse and keys ------------------------------------------------------------

LRESULT CReportListCtrl::OnClick(WPARAM, LPARAM) {
  POINT point{};
  GetCursorPos(&point);
  ScreenToClient(hwnd(), &point);
  const Cell cell = HitTestCell(point);
  if (cell.row < 0) return 0;
  const int focused = View().NextItem(-1, LVNI_FOCUSED);
  // The focus cell is where the focused row meets focusColumn_. A change of column therefore
  // repaints two cells: the old one in the row that has the focus, and the clicked one.
  if (cell.column != focusColumn_) {
    const int old = focusColumn_;
    focusColumn_ = cell.column;
    RepaintCell(focused, old);
    RepaintCell(cell.row, cell.column);
  }
  if (cell.row != focused) SelectRow(cell.row);
  return 0;
}

LRESULT CReportListCtrl::OnListKeyDown(WPARAM, LPARAM lParam) {
  const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(lParam);
  if (key->wVKey != VK_LEFT && key->wVKey != VK_RIGHT) return 0;
  const int focused = View().NextItem(-1, LVNI_FOCUSED);
  const int old = focusColumn_;
  focusColumn_ = MoveFocusColumn(focusColumn_, key->wVKey == VK_LEFT ? -1 : +1, ColumnCount());
  // Scrolling comes before the repaints, because RepaintCell works out its rectangles from the
  // current scroll position.
  ScrollColumnIntoView(focusColumn_);
  RepaintCell(focused, old);
  RepaintCell(focused, focusColumn_);
  return 0;
}

void CReportListCtrl::RepaintCell(int row, int column) {
  // Callers pass -1 freely, for no focused row or no focus column yet. A column past the end gives
  // an empty rectangle, which repaints nothing.
  if (row < 0 || column < 0) return;
  const RECT rect = CellRect(row, column);
  InvalidateRect(hwnd(), &rect, FALSE);
}

void CReportListCtrl::ScrollColumnIntoView(int column) {
  if (column < 0 || column >= ColumnCount()) return;
  const int width = View().ColumnWidth(column);
  if (width < 5) return;
  RECT client{};
  GetClientRect(hwnd(), &client);
  // The columns' left edge in client coordinates follows the horizontal scroll.
  int left = -GetScrollPos(hwnd(), SB_HORZ);
  for (int i = 0; i < column; ++i) left += View().ColumnWidth(i);
  // The left edge is checked first, so it wins when a column sticks out on both sides. In a client
  // 300 wide, a column at 250 that is 100 wide ends at 350 and scrolls by 50; one starting at -60
  // scrolls by -60.
  if (left < client.left) {
    View().Scroll(left - client.left, 0);
  } else if (left + width > client.right) {
    View().Scroll(left + width - client.right, 0);
  }
}

LRESULT CReportListCtrl::OnKeyDown(WPARAM wParam, LPARAM lParam) {
  tip_.Hide();
  if (wParam == VK_RETURN && (style_ & RLS_ENTER_NOTIFY)) {
    // Only a bare NMHDR is sent, so the owner cannot read item fields from it and has to take the
    // row from SelectedRow. Returning here keeps Enter from the list view's own handling.
    NMHDR notify{hwnd(), static_cast<UINT_PTR>(id()), static_cast<UINT>(NM_DBLCLK)};
    SendMessageW(owner(), WM_NOTIFY, notify.idFrom, reinterpret_cast<LPARAM>(&notify));
    return 0;
  }
  return DefaultProc(WM_KEYDOWN, wParam, lParam);
}

LRESULT CReportListCtrl::OnTakeFocus(WPARAM wParam, LPARAM lParam) {
  if (GetFocus() != hwnd()) SetFocus(hwnd());
  return Default(wParam, lParam);
}

LRESULT CReportListCtrl::OnScroll(WPARAM wParam, LPARAM lParam) {
  if (GetFocus() != hwnd()) SetFocus(hwnd());
  // The tooltip lies over a cell that is about to move away beneath it.
  tip_.Hide();
  return Default(wParam, lParam);
}

LRESULT CReportListCtrl::OnMouseMove(WPARAM wParam, LPARAM lParam) {
  // Only a plain movement: no button and no modifier held.
  if (wParam == 0 && (style_ & RLS_CELL_TIPS)) TriggerTip(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  return Default(wParam, lParam);
}

void CReportListCtrl::TriggerTip(POINT point) {
  if (tip_.hwnd() == nullptr || GetFocus() != hwnd()) return;
  RECT client{};
  GetClientRect(hwnd(), &client);
  if (point.x > client.right) return;
  const Cell cell = HitTestCell(point);
  if (cell.row < 0 || cell.column < 0) return;
  const int id = ColumnIdAt(cell.column);
  // A column drawn as images has no visible text that could be clipped.
  if ((style_ & RLS_IMAGE_COLUMNS) && (imageMask_ & ColumnBit(id))) return;
  RECT rect = CellRect(cell.row, cell.column);
  rect.top -= 1;
  // A cell partly scrolled out of view is measured by its visible part.
  IntersectRect(&rect, &rect, &client);
  // The lead column's text sits 2 pixels into its label area.
  const int margin = cell.column == 0 ? 2 + 2 : 5;
  std::string scratch;
  // The text is copied because the view may point into the owner's data and holds only until the
  // next CellText call. In an ordinary column, "Young" gets a tip when the cell is 12 pixels wider
  // than the text, but none at 13.
  tip_.ShowTip(rect, std::string(Text(cell.row, id, scratch)), margin);
}

LRESULT CReportListCtrl::OnKillFocus(WPARAM wParam, LPARAM lParam) {
  // Focus leaving the program takes the tooltip with it.
  HWND next = reinterpret_cast<HWND>(wParam);
  DWORD process = 0;
  // wParam is the window gaining the focus and may be null. A window of this process leaves the
  // tip up; null or another program's window hides it.
  if (next != nullptr) GetWindowThreadProcessId(next, &process);
  if (next == nullptr || process != GetCurrentProcessId()) tip_.Hide();
  return Default(wParam, lParam);
}

LRESULT CReportListCtrl::OnSize(WPARAM wParam, LPARAM lParam) {
  // The list view adapts to the new size first, so that ShowScrollBarsAlways works on the
  // resulting layout.
  const LRESULT result = Default(wParam, lParam);
  ShowScrollBarsAlways();
  return result;
}

LRESULT CReportListCtrl::OnNcDestroy(WPARAM wParam, LPARAM lParam) {
  // The tooltip goes with the list's window. AttachHeader makes one only while tip_ has no window,
  // so a later Create gets a fresh tooltip.
  tip_.Destroy();
  return Default(wParam, lParam);
}

}  // namespace zentalo::addressbook
