#pragma once

#include <string>

#include "platform/controls/control.h"

namespace zentalo::platform {

// A combo box. Items are counted from 0; -1 stands for no item.
class ComboBox : public Control {
 public:
  using Control::Control;

  int Count() const { return static_cast<int>(Send(CB_GETCOUNT)); }
  void ResetContent() const { Send(CB_RESETCONTENT); }
  // Adds `text` at the end (of a box without CBS_SORT); its index, or -1.
  int AddItem(const std::string& text) const {
    const std::wstring wide = Widen(text);
    const LRESULT index = Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    return index < 0 ? -1 : static_cast<int>(index);
  }
  // The selected item, or -1.
  int Selected() const {
    const LRESULT index = Send(CB_GETCURSEL);
    return index == CB_ERR ? -1 : static_cast<int>(index);
  }
  // -1 selects nothing.
  void Select(int item) const { Send(CB_SETCURSEL, static_cast<WPARAM>(item)); }
  // An item's text; empty for an item that is not there.
  std::string ItemText(int item) const {
    const LRESULT length = Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(item));
    if (length == CB_ERR) return std::string();
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT read = Send(CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text.data()));
    text.resize(read == CB_ERR ? 0 : static_cast<std::size_t>(read));
    return Narrow(text);
  }
  // The first item from the top that begins with `prefix` in any case, or
  // -1.
  int FindPrefix(const std::string& prefix) const {
    const std::wstring wide = Widen(prefix);
    const LRESULT found = Send(CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(wide.c_str()));
    return found == CB_ERR ? -1 : static_cast<int>(found);
  }

  // The edit field (id 1001) of a box that has one, and the list; null
  // when there is none.
  HWND EditWindow() const {
    HWND edit = GetDlgItem(hwnd(), kEditId);
    return edit != nullptr ? edit : FindWindowExW(hwnd(), nullptr, L"Edit", nullptr);
  }
  HWND ListWindow() const {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    return GetComboBoxInfo(hwnd(), &info) ? info.hwndList : nullptr;
  }

 private:
  static constexpr int kEditId = 1001;
};

}  // namespace zentalo::platform
