#pragma once

#include <windows.h>

#include <string>

#include "addressbook/listctrl/win/report_list_ctrl.h"

namespace zentalo::addressbook {

// What a double click on the contact list asks of the view around it.
class ContactListActions {
 public:
  virtual ~ContactListActions() = default;
  // The e-mail action with the whole e-mail address of the clicked cell.
  virtual void MailTo(const std::string& address) = 0;
  // The Edit command on the selected row (a double click logs nothing).
  virtual void EditSelectedContact() = 0;
};

// The contact list: the report list plus its own double click (e-mail on an
// E-mail Address cell, the editor elsewhere past the first displayed
// column) and the Delete key, which asks the main window to delete.
class CContactListCtrl : public zentalo::platform::MessageMapped<CContactListCtrl, CReportListCtrl> {
 public:
  explicit CContactListCtrl(ContactListActions& actions) : actions_(actions) {}

  static const zentalo::platform::MessageMapEntry<CContactListCtrl> kMessageMap[];

 private:
  LRESULT OnLButtonDblClk(WPARAM wParam, LPARAM lParam);
  LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);

  ContactListActions& actions_;
};

}  // namespace zentalo::addressbook
