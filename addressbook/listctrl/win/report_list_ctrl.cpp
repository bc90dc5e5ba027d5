#include "addressbook/listctrl/win/report_list_ctrl.h"

#include <windowsx.h>

#include <algorithm>

#include "addressbook/listctrl/list_rules.h"
#include "addressbook/listctrl/sort_keys.h"
#include "platform/application.h"
#include "platform/screen_dpi.h"

namespace zentalo::addressbook {

using zentalo::platform::kReflectBase;
using zentalo::platform::MessageMapEntry;
using zentalo::platform::OnNotifyCode;
using zentalo::platform::SelectedObject;

namespace {

// Cell texts read through the list view; longer ones are cut.
constexpr int kCellTextBuffer = 4096;

HFONT DeriveFont(HFONT base, LONG weight, BYTE italic, BYTE underline) {
  LOGFONTA font{};
  GetObjectA(base, sizeof font, &font);
  if (weight != 0) font.lfWeight = weight;
  font.lfItalic = italic;
  font.lfUnderline = underline;
  return CreateFontIndirectA(&font);
}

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

std::uint32_t Bit(int id) { return std::uint32_t{1} << (static_cast<unsigned>(id) % 32u); }

}  // namespace

const MessageMapEntry<CReportListCtrl> CReportListCtrl::kMessageMap[] = {
    {kReflectBase + WM_MEASUREITEM, &CReportListCtrl::OnMeasureItem},
    {kReflectBase + WM_DRAWITEM, &CReportListCtrl::OnDrawItem},
    OnNotifyCode<CReportListCtrl>(LVN_GETDISPINFOA, &CReportListCtrl::OnGetDispInfoA),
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
    {LVM_SETBKCOLOR, &CReportListCtrl::OnSetBkColor},
    {LVM_SETTEXTBKCOLOR, &CReportListCtrl::OnSetTextBkColor},
    {LVM_SETTEXTCOLOR, &CReportListCtrl::OnSetTextColor},
    {LVM_SETIMAGELIST, &CReportListCtrl::OnSetImageList},
    {WM_NCDESTROY, &CReportListCtrl::OnNcDestroy},
    {0, nullptr},
};

CReportListCtrl::CReportListCtrl()
    : rowBackground_(GetSysColor(COLOR_WINDOW)),
      selectionBackground_(GetSysColor(COLOR_HIGHLIGHT)),
      imageBackground_(GetSysColor(COLOR_WINDOW)),
      textColour_(GetSysColor(COLOR_WINDOWTEXT)) {
  HFONT gui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  normalFont_.reset(DeriveFont(gui, 0, FALSE, FALSE));
  boldFont_.reset(DeriveFont(gui, FW_BOLD, FALSE, FALSE));
  underlineFont_.reset(DeriveFont(gui, 0, FALSE, TRUE));
  italicFont_.reset(DeriveFont(gui, 0, TRUE, FALSE));
  gridPen_.reset(CreatePen(PS_SOLID, 1, RGB(192, 192, 192)));
  header_.SetColumnMover([this](int source, int drop) { MoveColumn(source, drop); });
  header_.SetFixedWidthQuery([this](int position) {
    const int id = ColumnIdAt(position);
    if (id < 0 || layout_ == nullptr) return false;
    const int index = layout_->FindColumn(id);
    return index >= 0 && (layout_->definition(index).flags & kColumnFixedWidth) != 0;
  });
}

CReportListCtrl::~CReportListCtrl() { Destroy(); }

bool CReportListCtrl::Create(HWND parent, int id, const RECT& rect) {
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL |
                      LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED | LVS_OWNERDATA;
  if (!CreateControl(WC_LISTVIEWA, "", style, 0, rect.left, rect.top, rect.right - rect.left,
                     rect.bottom - rect.top, parent, id)) {
    return false;
  }
  SendMessageA(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(normalFont_.get()), FALSE);
  return AttachHeader();
}

bool CReportListCtrl::AttachHeader() {
  if (hwnd() == nullptr || (GetWindowLongA(hwnd(), GWL_STYLE) & LVS_TYPEMASK) != LVS_REPORT) return false;
  if (header_.hwnd() == nullptr) {
    HWND header = reinterpret_cast<HWND>(SendMessageA(hwnd(), LVM_GETHEADER, 0, 0));
    if (!header_.Subclass(header)) return false;
  }
  if (tip_.hwnd() == nullptr && !tip_.Create(hwnd())) return false;
  SetWindowLongA(hwnd(), GWL_STYLE, GetWindowLongA(hwnd(), GWL_STYLE) | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
  return true;
}

ColumnLayout& CReportListCtrl::NewColumnLayout() {
  layout_ = std::make_unique<ColumnLayout>();
  return *layout_;
}

void CReportListCtrl::ApplyColumnLayout() {
  if (layout_ != nullptr) ApplyLayout(*layout_);
}

void CReportListCtrl::ResetMasks() {
  editorMasks_[0] = editorMasks_[1] = editorMasks_[2] = 0;
  numericMask_ = valueMask_ = imageMask_ = 0;
}

bool CReportListCtrl::ApplyLayout(const ColumnLayout& layout) {
  if (header_.hwnd() == nullptr) return false;
  ResetMasks();
  const int before = ColumnCount();
  SendMessageA(hwnd(), WM_SETREDRAW, FALSE, 0);
  std::vector<int> ids;
  for (int id : layout.shown()) {
    const int index = layout.FindColumn(id);
    if (index < 0) continue;
    const ColumnDef& def = layout.definition(index);
    const std::string caption = def.caption.value_or(std::string());
    LVCOLUMNA column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    // Left, right or centre only: a hand-edited value must not switch on
    // other list view formats.
    column.fmt = def.format & LVCFMT_JUSTIFYMASK;
    // The layout keeps widths at 96 DPI, so that one settings file suits
    // every screen.
    column.cx = zentalo::platform::ScaleToScreen(def.width);
    column.pszText = const_cast<char*>(caption.c_str());
    column.iSubItem = def.id;
    const int position = static_cast<int>(SendMessageA(hwnd(), LVM_INSERTCOLUMNA, before + ids.size(),
                                                       reinterpret_cast<LPARAM>(&column)));
    if (position < 0) continue;
    ids.push_back(def.id);
    const std::uint32_t bit = Bit(def.id);
    if (def.flags & kColumnEditorDropList) editorMasks_[0] |= bit;
    if (def.flags & kColumnEditorDropDownList) editorMasks_[1] |= bit;
    if (def.flags & kColumnEditorEdit) editorMasks_[2] |= bit;
    if (def.flags & kColumnNumeric) numericMask_ |= bit;
    if (def.flags & kColumnValue) valueMask_ |= bit;
    if (def.flags & kColumnImage) imageMask_ |= bit;
    header_.MakeOwnerDrawn(position);
    if (def.flags & kColumnHeaderImage) {
      // The header shows the image of that number instead of the caption.
      std::string number = std::to_string(def.image) + "_";
      HDITEMA item{};
      item.mask = HDI_TEXT;
      item.pszText = number.data();
      SendMessageA(header_.hwnd(), HDM_SETITEMA, position, reinterpret_cast<LPARAM>(&item));
    }
  }
  for (int i = 0; i < before; ++i) SendMessageA(hwnd(), LVM_DELETECOLUMN, 0, 0);
  columnIds_ = ids;
  if (focusColumn_ >= ColumnCount()) focusColumn_ = ColumnCount() - 1;
  SendMessageA(hwnd(), WM_SETREDRAW, TRUE, 0);
  InvalidateRect(header_.hwnd(), nullptr, TRUE);
  InvalidateRect(hwnd(), nullptr, TRUE);
  return true;
}

bool CReportListCtrl::CaptureLayout(ColumnLayout& layout) const {
  if (header_.hwnd() == nullptr) return false;
  const int count = header_.ItemCount();
  std::vector<int> order(static_cast<std::size_t>(std::max(count, 0)));
  if (count > 0) SendMessageA(header_.hwnd(), HDM_GETORDERARRAY, count, reinterpret_cast<LPARAM>(order.data()));
  std::vector<ShownColumn> shown;
  for (int item : order) {
    HDITEMA header{};
    header.mask = HDI_WIDTH;
    SendMessageA(header_.hwnd(), HDM_GETITEMA, item, reinterpret_cast<LPARAM>(&header));
    shown.push_back(ShownColumn{ColumnIdAt(item), zentalo::platform::ScaleFromScreen(header.cxy)});
  }
  layout.SetShownAndWidths(shown);
  return true;
}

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
  GetWindowRect(hwnd(), &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(hwnd()), reinterpret_cast<POINT*>(&rect), 2);
  SetWindowPos(hwnd(), nullptr, rect.left, rect.top, rect.right - rect.left + 1, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(hwnd(), nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string_view CReportListCtrl::Text(int row, int columnId, std::string& scratch) const {
  if (row < 0 || row >= RowCount()) return {};
  const std::uint32_t data = rows_[static_cast<std::size_t>(row)];
  if (textSource_ != nullptr) return textSource_->CellText(row, columnId, data, scratch);
  return {};
}

// Sorting -----------------------------------------------------------------

void CReportListCtrl::SortContextColumn(bool ascending) {
  SetFocus(hwnd());
  if (contextColumn_ < 0 || contextColumn_ >= ColumnCount() || !(style_ & RLS_SORTING)) return;
  const int id = ColumnIdAt(contextColumn_);
  if (layout_ != nullptr) {
    const int index = layout_->FindColumn(id);
    if (index >= 0 && !(layout_->definition(index).flags & kColumnSortable)) return;
  }
  HCURSOR previousCursor = SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
  header_.SetSortColumn(contextColumn_, ascending);

  const int selected = SelectedRow();
  const std::uint32_t selectedData = selected >= 0 ? rows_[static_cast<std::size_t>(selected)] : 0;
  const int focused = static_cast<int>(SendMessageA(hwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  const std::uint32_t focusedData = focused >= 0 && focused < RowCount() ? rows_[static_cast<std::size_t>(focused)] : 0;

  const bool value = (valueMask_ & Bit(id)) != 0;
  const bool numeric = (numericMask_ & Bit(id)) != 0;
  std::vector<SortKey> keys;
  keys.reserve(rows_.size());
  std::string scratch;
  for (int row = 0; row < RowCount(); ++row) keys.push_back(MakeSortKey(Text(row, id, scratch), value, numeric));
  StableSortRows(rows_, keys, ascending);

  // The list view keeps selection and focus by index: they follow their rows.
  // Rows with equal item data are one contact's, so the first one stands in.
  if (focused >= 0) {
    const int row = FindRow(focusedData);
    if (row >= 0) {
      LVITEMA state{};
      state.stateMask = LVIS_FOCUSED;
      state.state = LVIS_FOCUSED;
      SendMessageA(hwnd(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    }
  }
  if (selected >= 0) SelectRow(FindRow(selectedData));
  const int first = SelectedRow();
  if (first >= 0) SendMessageA(hwnd(), LVM_ENSUREVISIBLE, first, FALSE);
  InvalidateRect(hwnd(), nullptr, FALSE);
  SetCursor(previousCursor);
}

// Rows ----------------------------------------------------------------------

void CReportListCtrl::RefreshItemCount() {
  if (hwnd() == nullptr) return;
  SendMessageA(hwnd(), LVM_SETITEMCOUNT, rows_.size(), LVSICF_NOSCROLL);
}

int CReportListCtrl::InsertRow(int position, std::uint32_t itemData) {
  if (position < 0 || position > RowCount()) position = RowCount();
  rows_.insert(rows_.begin() + position, itemData);
  RefreshItemCount();
  return position;
}

void CReportListCtrl::AppendRows(const std::vector<std::uint32_t>& itemData) {
  rows_.insert(rows_.end(), itemData.begin(), itemData.end());
  RefreshItemCount();
}

void CReportListCtrl::DeleteAllRows() {
  rows_.clear();
  if (hwnd() != nullptr) SendMessageA(hwnd(), LVM_DELETEALLITEMS, 0, 0);
  RefreshItemCount();
}

std::uint32_t CReportListCtrl::ItemData(int row) const {
  return row >= 0 && row < RowCount() ? rows_[static_cast<std::size_t>(row)] : 0;
}

int CReportListCtrl::FindRow(std::uint32_t itemData) const {
  const auto it = std::find(rows_.begin(), rows_.end(), itemData);
  return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

int CReportListCtrl::SelectedRow() const {
  if (hwnd() == nullptr) return -1;
  return static_cast<int>(SendMessageA(hwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void CReportListCtrl::SelectRow(int row) {
  if (hwnd() == nullptr) return;
  LVITEMA none{};
  none.stateMask = LVIS_SELECTED;
  SendMessageA(hwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
  if (row < 0 || row >= RowCount()) return;
  LVITEMA state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(hwnd(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
}

// Cells ---------------------------------------------------------------------

int CReportListCtrl::ColumnIdAt(int position) const {
  return position >= 0 && position < ColumnCount() ? columnIds_[static_cast<std::size_t>(position)] : -1;
}

RECT CReportListCtrl::CellRect(int row, int column) const {
  RECT rect{};
  if (hwnd() == nullptr || row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return rect;
  rect.left = LVIR_BOUNDS;
  SendMessageA(hwnd(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
  int left = rect.left;
  for (int i = 0; i < column; ++i) left += static_cast<int>(SendMessageA(hwnd(), LVM_GETCOLUMNWIDTH, i, 0));
  rect.left = left;
  rect.right = left + static_cast<int>(SendMessageA(hwnd(), LVM_GETCOLUMNWIDTH, column, 0));
  return rect;
}

CReportListCtrl::Cell CReportListCtrl::HitTestCell(POINT point) const {
  Cell cell;
  if (hwnd() == nullptr) return cell;
  const int top = static_cast<int>(SendMessageA(hwnd(), LVM_GETTOPINDEX, 0, 0));
  const int perPage = static_cast<int>(SendMessageA(hwnd(), LVM_GETCOUNTPERPAGE, 0, 0));
  const int last = std::min(top + perPage + 1, RowCount());
  for (int row = std::max(top, 0); row < last; ++row) {
    RECT rect{};
    rect.left = LVIR_BOUNDS;
    SendMessageA(hwnd(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    if (point.y < rect.top || point.y >= rect.bottom) continue;
    int left = rect.left;
    for (int column = 0; column < ColumnCount(); ++column) {
      const int right = left + static_cast<int>(SendMessageA(hwnd(), LVM_GETCOLUMNWIDTH, column, 0));
      if (point.x >= left && point.x <= right) {
        cell.row = row;
        cell.column = column;
        return cell;
      }
      left = right;
    }
    return cell;
  }
  return cell;
}

std::string CReportListCtrl::GetCellText(int row, int column) const {
  if (hwnd() == nullptr) return {};
  std::string buffer(kCellTextBuffer, '\0');
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = buffer.data();
  item.cchTextMax = kCellTextBuffer;
  const int length = static_cast<int>(SendMessageA(hwnd(), LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item)));
  buffer.resize(static_cast<std::size_t>(std::clamp(length, 0, kCellTextBuffer - 1)));
  return buffer;
}

LRESULT CReportListCtrl::OnGetDispInfoW(WPARAM, LPARAM lParam) {
  LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(lParam)->item;
  if (item.mask & LVIF_PARAM) item.lParam = static_cast<LPARAM>(ItemData(item.iItem));
  if (item.mask & LVIF_IMAGE) item.iImage = 0;
  if ((item.mask & LVIF_TEXT) && item.pszText != nullptr && item.cchTextMax > 0) {
    std::string scratch;
    const std::string_view text = Text(item.iItem, ColumnIdAt(item.iSubItem), scratch);
    const int written = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), item.pszText,
                                            item.cchTextMax - 1);
    item.pszText[std::max(written, 0)] = L'\0';
  }
  return 0;
}

LRESULT CReportListCtrl::OnGetDispInfoA(WPARAM, LPARAM lParam) {
  LVITEMA& item = reinterpret_cast<NMLVDISPINFOA*>(lParam)->item;
  if (item.mask & LVIF_PARAM) item.lParam = static_cast<LPARAM>(ItemData(item.iItem));
  if (item.mask & LVIF_IMAGE) item.iImage = 0;
  if ((item.mask & LVIF_TEXT) && item.pszText != nullptr && item.cchTextMax > 0) {
    // Cut to the caller's buffer, always ended.
    std::string scratch;
    const std::string_view text = Text(item.iItem, ColumnIdAt(item.iSubItem), scratch);
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(item.cchTextMax - 1));
    text.copy(item.pszText, length);
    item.pszText[length] = '\0';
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
  const int focused = static_cast<int>(SendMessageA(hwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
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
  const int focused = static_cast<int>(SendMessageA(hwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  const int old = focusColumn_;
  focusColumn_ = MoveFocusColumn(focusColumn_, key->wVKey == VK_LEFT ? -1 : +1, ColumnCount());
  ScrollColumnIntoView(focusColumn_);
  RepaintCell(focused, old);
  RepaintCell(focused, focusColumn_);
  return 0;
}

void CReportListCtrl::RepaintCell(int row, int column) {
  if (row < 0 || column < 0) return;
  const RECT rect = CellRect(row, column);
  InvalidateRect(hwnd(), &rect, FALSE);
}

void CReportListCtrl::ScrollColumnIntoView(int column) {
  if (column < 0 || column >= ColumnCount()) return;
  const int width = static_cast<int>(SendMessageA(hwnd(), LVM_GETCOLUMNWIDTH, column, 0));
  if (width < 5) return;
  RECT client{};
  GetClientRect(hwnd(), &client);
  // The columns' left edge in client coordinates follows the horizontal scroll.
  int left = -GetScrollPos(hwnd(), SB_HORZ);
  for (int i = 0; i < column; ++i) left += static_cast<int>(SendMessageA(hwnd(), LVM_GETCOLUMNWIDTH, i, 0));
  if (left < client.left) {
    SendMessageA(hwnd(), LVM_SCROLL, left - client.left, 0);
  } else if (left + width > client.right) {
    SendMessageA(hwnd(), LVM_SCROLL, left + width - client.right, 0);
  }
}

LRESULT CReportListCtrl::OnKeyDown(WPARAM wParam, LPARAM lParam) {
  tip_.Hide();
  if (wParam == VK_RETURN && (style_ & RLS_ENTER_NOTIFY)) {
    NMHDR notify{hwnd(), static_cast<UINT_PTR>(id()), static_cast<UINT>(NM_DBLCLK)};
    SendMessageA(owner(), WM_NOTIFY, notify.idFrom, reinterpret_cast<LPARAM>(&notify));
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
  if ((style_ & RLS_IMAGE_COLUMNS) && (imageMask_ & Bit(id))) return;
  RECT rect = CellRect(cell.row, cell.column);
  rect.top -= 1;
  IntersectRect(&rect, &rect, &client);
  // The lead column's text sits 2 pixels into its label area.
  const int margin = cell.column == 0 ? 2 + 2 : 5;
  std::string scratch;
  tip_.ShowTip(rect, std::string(Text(cell.row, id, scratch)), margin);
}

LRESULT CReportListCtrl::OnKillFocus(WPARAM wParam, LPARAM lParam) {
  // Focus leaving the program takes the tooltip with it.
  HWND next = reinterpret_cast<HWND>(wParam);
  DWORD process = 0;
  if (next != nullptr) GetWindowThreadProcessId(next, &process);
  if (next == nullptr || process != GetCurrentProcessId()) tip_.Hide();
  return Default(wParam, lParam);
}

LRESULT CReportListCtrl::OnSize(WPARAM wParam, LPARAM lParam) {
  clientWidth_ = LOWORD(lParam);
  const LRESULT result = Default(wParam, lParam);
  ShowScrollBarsAlways();
  return result;
}

LRESULT CReportListCtrl::OnPaint(WPARAM wParam, LPARAM lParam) {
  if (RowCount() == 0) {
    // No rows: the area below the header is plain row background.
    zentalo::platform::PaintDc dc(hwnd());
    RECT client{};
    GetClientRect(hwnd(), &client);
    RECT header{};
    if (header_.hwnd() != nullptr && IsWindowVisible(header_.hwnd())) GetWindowRect(header_.hwnd(), &header);
    client.top += header.bottom - header.top;
    zentalo::platform::ScopedBrush brush(CreateSolidBrush(rowBackground_));
    FillRect(dc.get(), &client, brush.get());
  } else {
    Default(wParam, lParam);
  }
  ShowScrollBarsAlways();
  return 0;
}

void CReportListCtrl::ShowScrollBarsAlways() {
  if (!(style_ & RLS_SCROLLBARS) || fixingScrollBars_ || hwnd() == nullptr) return;
  fixingScrollBars_ = true;
  const LONG windowStyle = GetWindowLongA(hwnd(), GWL_STYLE);
  if ((windowStyle & (WS_VSCROLL | WS_HSCROLL)) != (WS_VSCROLL | WS_HSCROLL)) ShowScrollBar(hwnd(), SB_BOTH, TRUE);
  const int perPage = static_cast<int>(SendMessageA(hwnd(), LVM_GETCOUNTPERPAGE, 0, 0));
  if (RowCount() < perPage) EnableScrollBar(hwnd(), SB_VERT, ESB_DISABLE_BOTH);
  int rowWidth = 0;
  for (int i = 0; i < ColumnCount(); ++i) rowWidth += static_cast<int>(SendMessageA(hwnd(), LVM_GETCOLUMNWIDTH, i, 0));
  RECT client{};
  GetClientRect(hwnd(), &client);
  if (RowCount() == 0 || rowWidth < client.right) EnableScrollBar(hwnd(), SB_HORZ, ESB_DISABLE_BOTH);
  fixingScrollBars_ = false;
}

// Colours the platform lets an owner set: recorded, then passed on.
LRESULT CReportListCtrl::OnSetBkColor(WPARAM wParam, LPARAM lParam) {
  imageBackground_ = static_cast<COLORREF>(lParam);
  return Default(wParam, lParam);
}
LRESULT CReportListCtrl::OnSetTextBkColor(WPARAM wParam, LPARAM lParam) {
  rowBackground_ = static_cast<COLORREF>(lParam);
  return Default(wParam, lParam);
}
LRESULT CReportListCtrl::OnSetTextColor(WPARAM wParam, LPARAM lParam) {
  textColour_ = static_cast<COLORREF>(lParam);
  return Default(wParam, lParam);
}
LRESULT CReportListCtrl::OnSetImageList(WPARAM wParam, LPARAM lParam) {
  if (wParam == LVSIL_STATE) {
    int width = 0;
    int height = 0;
    if (lParam == 0 || !ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(lParam), &width, &height)) width = 0;
    stateImageWidth_ = width;
  }
  return Default(wParam, lParam);
}

LRESULT CReportListCtrl::OnNcDestroy(WPARAM wParam, LPARAM lParam) {
  tip_.Destroy();
  return Default(wParam, lParam);
}

// Header ----------------------------------------------------------------------

LRESULT CReportListCtrl::OnHeaderNotify(WPARAM wParam, LPARAM lParam) {
  const NMHDR* notify = reinterpret_cast<const NMHDR*>(lParam);
  if (notify == nullptr || notify->hwndFrom != header_.hwnd()) return Default(wParam, lParam);
  const auto* change = reinterpret_cast<const NMHEADERA*>(lParam);
  switch (notify->code) {
    case HDN_BEGINTRACKA:
    case HDN_BEGINTRACKW:
      if (header_.IsFixedWidth(change->iItem)) return TRUE;  // refused
      SetFocus(hwnd());
      break;
    case HDN_DIVIDERDBLCLICKA:
    case HDN_DIVIDERDBLCLICKW:
      if (header_.IsFixedWidth(change->iItem)) return 0;  // no auto-size
      break;
    case HDN_ITEMCHANGINGA:
    case HDN_ITEMCHANGINGW:
      if (change->pitem != nullptr && (change->pitem->mask & HDI_WIDTH) &&
          (header_.RefusesWidth(change->iItem, change->pitem->cxy))) {
        return TRUE;
      }
      break;
    case NM_RCLICK: {
      POINT point{};
      GetCursorPos(&point);
      ScreenToClient(header_.hwnd(), &point);
      HDHITTESTINFO hit{};
      hit.pt = point;
      const int item = static_cast<int>(SendMessageA(header_.hwnd(), HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
      contextColumn_ = (hit.flags & (HHT_ONHEADER | HHT_ONDIVIDER | HHT_ONDIVOPEN)) ? item : -1;
      break;
    }
    default:
      break;
  }
  return Default(wParam, lParam);
}

void CReportListCtrl::MoveColumn(int source, int drop) {
  SetFocus(hwnd());
  const ColumnMove move = PlanColumnMove(source, drop);
  if (!move.moves || source >= ColumnCount()) return;
  SendMessageA(hwnd(), WM_SETREDRAW, FALSE, 0);
  char caption[256] = {};
  LVCOLUMNA column{};
  column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  column.pszText = caption;
  column.cchTextMax = sizeof caption;
  SendMessageA(hwnd(), LVM_GETCOLUMNA, source, reinterpret_cast<LPARAM>(&column));
  column.iSubItem = ColumnIdAt(source);
  const int inserted = static_cast<int>(
      SendMessageA(hwnd(), LVM_INSERTCOLUMNA, move.insertAt, reinterpret_cast<LPARAM>(&column)));
  if (inserted >= 0) {
    header_.MakeOwnerDrawn(inserted);
    SendMessageA(hwnd(), LVM_DELETECOLUMN, move.removeFrom, 0);
    ApplyColumnMove(columnIds_, move);
  }
  SendMessageA(hwnd(), WM_SETREDRAW, TRUE, 0);
  InvalidateRect(hwnd(), nullptr, TRUE);
  InvalidateRect(header_.hwnd(), nullptr, TRUE);
}

// Painting ------------------------------------------------------------------

LRESULT CReportListCtrl::OnMeasureItem(WPARAM, LPARAM lParam) {
  reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(rowHeight_);
  return TRUE;
}

LRESULT CReportListCtrl::OnDrawItem(WPARAM, LPARAM lParam) {
  DrawRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
  return TRUE;
}

bool CReportListCtrl::AskCellFormat(int row, int columnId, std::uint32_t itemData, CellInfo& info) const {
  info = CellInfo{};
  info.operation = 0;
  info.controlId = id();
  info.row = row;
  info.columnId = columnId;
  info.itemData = itemData;
  LRESULT answer = 0;
  if (cellInfoHandler_) {
    answer = cellInfoHandler_(owner(), info);
  } else {
    answer = SendMessageA(owner(), WM_CELL_INFO, 0, reinterpret_cast<LPARAM>(&info));
  }
  if (answer == 0) info.flags = 0;
  return answer != 0;
}

HFONT CReportListCtrl::FontFor(const CellInfo& info) const {
  if ((info.flags & kCellFont) && info.font != nullptr) return info.font;
  if (info.flags & kCellBold) return boldFont_.get();
  if (info.flags & kCellItalic) return italicFont_.get();
  if (info.flags & kCellUnderline) return underlineFont_.get();
  return normalFont_.get();
}

bool CReportListCtrl::ColumnInMask(std::uint32_t mask, int column) const {
  return (mask & Bit(ColumnIdAt(column))) != 0;
}

void CReportListCtrl::DrawRow(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  const int row = static_cast<int>(item.itemID);
  if (row < 0 || row >= RowCount()) return;
  const std::uint32_t data = rows_[static_cast<std::size_t>(row)];
  const bool hasFocus = GetFocus() == hwnd();
  const bool showSelAlways = (GetWindowLongA(hwnd(), GWL_STYLE) & LVS_SHOWSELALWAYS) != 0;
  const UINT state = static_cast<UINT>(SendMessageA(hwnd(), LVM_GETITEMSTATE, row, LVIS_SELECTED | LVIS_FOCUSED |
                                                                                     LVIS_DROPHILITED));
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
  for (int column = 0; column < ColumnCount(); ++column) {
    const int width = static_cast<int>(SendMessageA(hwnd(), LVM_GETCOLUMNWIDTH, column, 0));
    RECT cell{left, item.rcItem.top, left + width, item.rcItem.bottom};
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
      LVCOLUMNA format{};
      format.mask = LVCF_FMT;
      SendMessageA(hwnd(), LVM_GETCOLUMNA, column, reinterpret_cast<LPARAM>(&format));
      const int inset = column == 0 ? 2 : 6;
      RECT textRect{cell.left + inset, cell.top, cell.right - inset, cell.bottom};
      SelectedObject selectFont(dc, font);
      SetTextColor(dc, cellText);
      UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | AlignmentFlags(format.fmt);
      if (column != 0) flags |= DT_END_ELLIPSIS;
      DrawTextA(dc, cellString.data(), static_cast<int>(cellString.size()), &textRect, flags);
    }
  }

  SelectedObject selectPen(dc, gridPen_.get());
  const int lineRight = (style_ & RLS_FILL_WIDTH) ? rowRect.right : left;
  if (style_ & RLS_VERT_LINES) {
    int x = item.rcItem.left;
    for (int column = 0; column < ColumnCount(); ++column) {
      x += static_cast<int>(SendMessageA(hwnd(), LVM_GETCOLUMNWIDTH, column, 0));
      MoveToEx(dc, x - 1, item.rcItem.top, nullptr);
      LineTo(dc, x - 1, item.rcItem.bottom);
    }
  }
  if (style_ & RLS_HORZ_LINES) {
    MoveToEx(dc, item.rcItem.left, item.rcItem.bottom - 1, nullptr);
    LineTo(dc, lineRight, item.rcItem.bottom - 1);
  }
  RestoreDC(dc, saved);
  if (focusedRow && hasFocus) {
    RECT focusRect = rowRect;
    DrawFocusRect(dc, &focusRect);
  }
}

}  // namespace zentalo::addressbook
