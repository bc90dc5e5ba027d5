// The list's columns from its layout and back, and what the header's
// notifications and drags do to them.
#include "addressbook/listctrl/win/report_list_ctrl.h"

#include <algorithm>

#include "addressbook/listctrl/list_rules.h"
#include "platform/screen_dpi.h"

namespace zentalo::addressbook {

void CReportListCtrl::ResetMasks() {
  // Each mask holds one ColumnBit per column id, not per position, so moving a column leaves them
  // valid.
  numericMask_ = valueMask_ = imageMask_ = 0;
}

bool CReportListCtrl::ApplyLayout(const ColumnLayout& layout) {
  if (header_.hwnd() == nullptr) return false;
  ResetMasks();
  // The new columns are inserted behind the old ones, which are removed afterwards. With 4 old
  // columns the third new one goes in at 6 and ends up at 2.
  const int before = ColumnCount();
  View().SetRedraw(false);
  std::vector<int> ids;
  for (int id : layout.shown()) {
    const int index = layout.FindColumn(id);
    // An id in the shown order without a definition is skipped.
    if (index < 0) continue;
    const ColumnDef& def = layout.definition(index);
    const std::string caption = def.caption.value_or(std::string());
    zentalo::platform::ListView::Column column;
    // Left, right or centre only: a hand-edited value must not switch on
    // other list view formats.
    column.format = def.format & LVCFMT_JUSTIFYMASK;
    // The layout keeps widths at 96 DPI, so that one settings file suits
    // every screen.
    column.width = zentalo::platform::ScaleToScreen(def.width);
    column.caption = caption;
    column.subItem = def.id;
    const int position = View().InsertColumn(before + static_cast<int>(ids.size()), column);
    // A column the list view refused gets no id either, so columnIds_ keeps matching the list
    // view's positions.
    if (position < 0) continue;
    ids.push_back(def.id);
    const std::uint32_t bit = ColumnBit(def.id);
    if (def.flags & kColumnNumeric) numericMask_ |= bit;
    if (def.flags & kColumnValue) valueMask_ |= bit;
    if (def.flags & kColumnImage) imageMask_ |= bit;
    header_.MakeOwnerDrawn(position);
    if (def.flags & kColumnHeaderImage) {
      // The header shows the image of that number instead of the caption.
      zentalo::platform::HeaderControl(header_.hwnd()).SetItemText(position, std::to_string(def.image) + "_");
    }
  }
  // Column 0 is deleted each time, because the rest move down by one after every deletion.
  for (int i = 0; i < before; ++i) View().DeleteColumn(0);
  columnIds_ = ids;
  // The focus column may lie beyond a shorter layout; with no columns left it becomes -1.
  if (focusColumn_ >= ColumnCount()) focusColumn_ = ColumnCount() - 1;
  View().SetRedraw(true);
  InvalidateRect(header_.hwnd(), nullptr, TRUE);
  InvalidateRect(hwnd(), nullptr, TRUE);
  return true;
}

bool CReportListCtrl::CaptureLayout(ColumnLayout& layout) const {
  if (header_.hwnd() == nullptr) return false;
  const int count = header_.ItemCount();
  std::vector<int> order(static_cast<std::size_t>(std::max(count, 0)));
  const zentalo::platform::HeaderControl header(header_.hwnd());
  // Gives the item indexes from left to right as displayed, so the captured order is what the user
  // sees.
  if (count > 0) header.OrderArray(order.data(), count);
  std::vector<ShownColumn> shown;
  for (int item : order) {
    // Widths go back to 96 DPI, the reverse of the scaling in ApplyLayout.
    shown.push_back(ShownColumn{ColumnIdAt(item), zentalo::platform::ScaleFromScreen(header.ItemWidth(item))});
  }
  layout.SetShownAndWidths(shown);
  return true;
}

// Header ----------------------------------------------------------------------

LRESULT CReportListCtrl::OnHeaderNotify(WPARAM wParam, LPARAM lParam) {
  const NMHDR* notify = reinterpret_cast<const NMHDR*>(lParam);
  // Notifications from other windows pass through; below this point the sender is known to be the
  // header.
  if (notify == nullptr || notify->hwndFrom != header_.hwnd()) return Default(wParam, lParam);
  const auto* change = reinterpret_cast<const NMHEADERW*>(lParam);
  switch (notify->code) {
    case HDN_BEGINTRACKW:
      if (header_.IsFixedWidth(change->iItem)) return TRUE;  // refused
      SetFocus(hwnd());
      break;
    case HDN_DIVIDERDBLCLICKW:
      if (header_.IsFixedWidth(change->iItem)) return 0;  // no auto-size
      break;
    case HDN_ITEMCHANGINGW:
      // Other item changes, such as text or format, are let through; TRUE tells the header to drop
      // the new width.
      if (change->pitem != nullptr && (change->pitem->mask & HDI_WIDTH) &&
          (header_.RefusesWidth(change->iItem, change->pitem->cxy))) {
        return TRUE;
      }
      break;
    case NM_RCLICK: {
      POINT point{};
      GetCursorPos(&point);
      ScreenToClient(header_.hwnd(), &point);
      UINT flags = 0;
      const int item = zentalo::platform::HeaderControl(header_.hwnd()).HitTest(point, &flags);
      // Remembered for SortContextColumn, which runs later; a click beside the items stores -1,
      // and nothing is then sorted.
      contextColumn_ = (flags & (HHT_ONHEADER | HHT_ONDIVIDER | HHT_ONDIVOPEN)) ? item : -1;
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
  // Nothing is touched for a drop that leaves the column in place or a source that no longer
  // exists.
  if (!move.moves || source >= ColumnCount()) return;
  View().SetRedraw(false);
  zentalo::platform::ListView::Column column;
  View().GetColumn(source, column);
  column.subItem = ColumnIdAt(source);
  // The move is a copy inserted at the new place, after which the original is deleted. The
  // insertion can shift the original: with source 3 and drop 1 it stands at 4 by then, hence the
  // separate removeFrom.
  const int inserted = View().InsertColumn(move.insertAt, column);
  // If the insertion fails, the original column and columnIds_ stay as they were.
  if (inserted >= 0) {
    // The copy is a new header item and needs the owner-draw flag again.
    header_.MakeOwnerDrawn(inserted);
    View().DeleteColumn(move.removeFrom);
    ApplyColumnMove(columnIds_, move);
  }
  View().SetRedraw(true);
  InvalidateRect(hwnd(), nullptr, TRUE);
  InvalidateRect(header_.hwnd(), nullptr, TRUE);
}

}  // namespace zentalo::addressbook
