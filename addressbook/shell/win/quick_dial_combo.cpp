#include "addressbook/shell/win/quick_dial_combo.h"

#include <commctrl.h>

#include "resources/zentalo_resource.h"

namespace {
// The edit field of a combo box has this id.
constexpr int kComboEditId = 1001;
}  // namespace

bool CQuickDialCombo::Create(HWND toolbar, const RECT& rect) {
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_SIMPLE | CBS_AUTOHSCROLL | CBS_SORT;
  if (!CreateControl(WC_COMBOBOXA, "", style, 0, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     toolbar, ID_SEARCH_BOX)) {
    return false;
  }
  SendMessageA(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  ClickEdit();
  return true;
}

HWND CQuickDialCombo::EditWindow() const {
  HWND edit = GetDlgItem(hwnd(), kComboEditId);
  return edit != nullptr ? edit : FindWindowExA(hwnd(), nullptr, "Edit", nullptr);
}

void CQuickDialCombo::SetEditText(const std::string& text) { SetWindowTextA(EditWindow(), text.c_str()); }

std::string CQuickDialCombo::EditText() const {
  HWND edit = EditWindow();
  const int length = GetWindowTextLengthA(edit);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int read = GetWindowTextA(edit, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(read > 0 ? read : 0));
  return text;
}

void CQuickDialCombo::ClickEdit() {
  HWND edit = EditWindow();
  if (edit == nullptr) return;
  PostMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 0));
  PostMessageA(edit, WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
}
