#include "addressbook/contacts/win/contact_list_ctrl.h"

#include <windowsx.h>

#include "addressbook/contacts/contact_columns.h"
#include "resources/zentalo_resource.h"

namespace zentalo::addressbook {

const zentalo::platform::MessageMapEntry<CContactListCtrl> CContactListCtrl::kMessageMap[] = {
    {WM_LBUTTONDBLCLK, &CContactListCtrl::OnLButtonDblClk},
    {WM_KEYDOWN, &CContactListCtrl::OnKeyDown},
    {0, nullptr},
};

LRESULT CContactListCtrl::OnLButtonDblClk(WPARAM wParam, LPARAM lParam) {
  if (GetFocus() != hwnd()) SetFocus(hwnd());
  const Cell cell = HitTestCell(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  // The first displayed column never acts.
  if (cell.row >= 0 && cell.column >= 1) {
    const std::string text = GetCellText(cell.row, cell.column);
    const ColumnLayout* layout = GetColumnLayout();
    const int index = layout != nullptr ? layout->FindColumn(ColumnIdAt(cell.column)) : -1;
    if (index == kEmailColumnId) {
      if (!text.empty()) actions_.MailTo(text);
    } else {
      actions_.EditSelectedContact();
    }
  }
  return BaseHandling(wParam, lParam);
}

LRESULT CContactListCtrl::OnKeyDown(WPARAM wParam, LPARAM lParam) {
  if (wParam == VK_DELETE) {
    PostMessageA(GetAncestor(hwnd(), GA_ROOT), WM_COMMAND, MAKEWPARAM(ID_CONTACT_DELETE, 0), 0);
  }
  return BaseHandling(wParam, lParam);
}

}  // namespace zentalo::addressbook
