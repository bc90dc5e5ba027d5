// The list's columns from its layout and back, and what the header's
// notifications and drags do to them.
#include "addressbook/listctrl/win/report_list_ctrl.h"

#include <algorithm>

#include "addressbook/listctrl/list_rules.h"
#include "platform/screen_dpi.h"

namespace zentalo::addressbook {

void CReportListCtrl::ResetMasks() {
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
    const std::uint32_t bit = ColumnBit(def.id);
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

}  // namespace zentalo::addressbook
