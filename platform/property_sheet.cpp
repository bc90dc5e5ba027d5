#include "platform/property_sheet.h"

#include "platform/application.h"
#include "platform/modal_scope.h"
#include "platform/text_edge.h"

namespace zentalo::platform {

INT_PTR CALLBACK PropertyPage::PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Dialog* self = nullptr;
  if (message == WM_INITDIALOG) {
    const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    self = page != nullptr ? reinterpret_cast<PropertyPage*>(page->lParam) : nullptr;
  }
  return Handle(self, hwnd, message, wParam, lParam);
}

void ModalPropertySheet::AddPage(PropertyPage& page, const char* templateName, const char* title) {
  PROPSHEETPAGEW p{};
  p.dwSize = sizeof p;
  p.dwFlags = PSP_DEFAULT | (title != nullptr ? PSP_USETITLE : 0);
  p.hInstance = Application::Instance();
  p.pszTemplate = IS_INTRESOURCE(templateName) ? reinterpret_cast<LPCWSTR>(templateName) : Kept(templateName);
  p.pszTitle = title != nullptr ? Kept(title) : nullptr;
  p.pfnDlgProc = &PropertyPage::PageProc;
  p.lParam = reinterpret_cast<LPARAM>(&page);
  pages_.push_back(p);
}

const wchar_t* ModalPropertySheet::Kept(const char* text) {
  texts_.push_back(Widen(text));
  return texts_.back().c_str();
}

INT_PTR ModalPropertySheet::RunModal(HWND parent, const std::string& caption, DWORD flags) {
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof header;
  header.dwFlags = PSH_PROPSHEETPAGE | flags;
  header.hwndParent = parent;
  header.hInstance = Application::Instance();
  const std::wstring wideCaption = Widen(caption);
  header.pszCaption = wideCaption.c_str();
  header.nPages = static_cast<UINT>(pages_.size());
  header.ppsp = pages_.data();
  const ModalScope modal;
  const INT_PTR result = ::PropertySheetW(&header);
  if (result < 0) return -1;
  return result > 0 ? IDOK : IDCANCEL;
}

}  // namespace zentalo::platform
