#pragma once

#include <cstddef>
#include <string>

#include "platform/controls/control.h"

namespace zentalo::platform {

// A list box, or the list of a combo box. Items are counted from 0; -1
// stands for no item.
class ListBox : public Control {
 public:
  using Control::Control;

  int Count() const { return static_cast<int>(Send(LB_GETCOUNT)); }
  int CurSel() const { return static_cast<int>(Send(LB_GETCURSEL)); }
  // Selects `item` (-1: none) without telling the owner.
  void SetCurSel(int item) const { Send(LB_SETCURSEL, static_cast<WPARAM>(item)); }
  LPARAM ItemData(int item) const { return Send(LB_GETITEMDATA, static_cast<WPARAM>(item)); }
  void SetItemData(int item, LPARAM data) const { Send(LB_SETITEMDATA, static_cast<WPARAM>(item), data); }

  // Makes room for `items` more items of `characters` of text in all,
  // ahead of adding them.
  void InitStorage(std::size_t items, std::size_t characters) const {
    Send(LB_INITSTORAGE, items, static_cast<LPARAM>(characters * sizeof(wchar_t)));
  }
  // Puts `text` at `item` (-1: at the end), even in a sorted box; returns
  // its place, or a negative number when the box is out of memory.
  int InsertString(int item, const std::string& text) const {
    const std::wstring wide = Widen(text);
    return static_cast<int>(Send(LB_INSERTSTRING, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(wide.c_str())));
  }
  // The locale a sorted box compares its strings by.
  LCID Locale() const { return static_cast<LCID>(Send(LB_GETLOCALE)); }
};

}  // namespace zentalo::platform
