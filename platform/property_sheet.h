#pragma once

#include <windows.h>
#include <prsht.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/dialog.h"

// A modal property sheet of pages made from dialog templates. Derive pages
// through MessageMapped<YourPage, PropertyPage>; a page learns that the
// user confirmed the sheet from WM_NOTIFY PSN_APPLY (id 0), and its
// controls exist only once the page has been shown.
namespace zentalo::platform {

class PropertyPage : public Dialog {
 public:
  PropertyPage() = default;

 private:
  friend class ModalPropertySheet;
  // A page's WM_INITDIALOG carries its PROPSHEETPAGE, whose lParam is the
  // page object.
  static INT_PTR CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

class ModalPropertySheet {
 public:
  // `templateName` is the page's dialog template (MAKEINTRESOURCEA for a
  // number); `title` overrides the template's caption when given.
  void AddPage(PropertyPage& page, const char* templateName, const char* title = nullptr);

  // Runs the sheet; IDOK when the user confirmed it, IDCANCEL otherwise, -1
  // when it could not be shown. `flags` are added to PSH_PROPSHEETPAGE
  // (PSH_NOAPPLYNOW for a sheet without Apply button).
  INT_PTR RunModal(HWND parent, const std::string& caption, DWORD flags = PSH_NOAPPLYNOW);

 private:
  // `text` in the wide form, kept as long as the sheet's pages point to it.
  const wchar_t* Kept(const char* text);

  std::vector<PROPSHEETPAGEW> pages_;
  std::deque<std::wstring> texts_;  // a deque never moves what it holds
};

}  // namespace zentalo::platform
