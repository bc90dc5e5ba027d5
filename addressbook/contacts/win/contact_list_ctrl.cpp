/*
 * Adds two inputs to the report list and passes both on: a double click goes to the view through
 * ContactListActions, the Delete key to the root window as a command.
 */
#include "addressbook/contacts/win/contact_list_ctrl.h"

#include <windowsx.h>

#include "addressbook/contacts/contact_actions.h"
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
  // A negative row means the click hit no row, so no cell is read and the choice is made with an
  // empty text.
  const std::string text = cell.row >= 0 ? GetCellText(cell.row, cell.column) : std::string();
  switch (ContactDoubleClickAction(cell.row, cell.column, ColumnIdAt(cell.column), text)) {
    case ContactDoubleClick::kEmail:
      actions_.MailTo(text);
      break;
    case ContactDoubleClick::kEdit:
      actions_.EditSelectedContact();
      break;
    case ContactDoubleClick::kNothing:
      break;
  }
  return BaseHandling(wParam, lParam);
}

LRESULT CContactListCtrl::OnKeyDown(WPARAM wParam, LPARAM lParam) {
  if (wParam == VK_DELETE) {
    // Posted, not sent: this handler finishes with the key before the main window runs the
    // command, so the list does not change underneath it.
    PostMessageW(GetAncestor(hwnd(), GA_ROOT), WM_COMMAND, MAKEWPARAM(ID_CONTACT_DELETE, 0), 0);
  }
  return BaseHandling(wParam, lParam);
}

}  // namespace zentalo::addressbook
