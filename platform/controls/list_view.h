#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "platform/controls/control.h"

namespace zentalo::platform {

// A list view in report mode. Rows and columns are counted from 0; -1
// stands for no row.
class ListView : public Control {
 public:
  using Control::Control;

  HWND Header() const { return reinterpret_cast<HWND>(Send(LVM_GETHEADER)); }
  // The next row after `start` (-1: from the top) with the LVNI_ `flags`.
  int NextItem(int start, UINT flags) const {
    return static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(start), flags));
  }
  UINT ItemState(int row, UINT mask) const { return static_cast<UINT>(Send(LVM_GETITEMSTATE, row, mask)); }
  // `row` -1: every row.
  void SetItemState(int row, UINT mask, UINT state) const {
    LVITEMW item{};
    item.stateMask = mask;
    item.state = state;
    Send(LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  }
  void SetItemCount(int count, DWORD flags) const { Send(LVM_SETITEMCOUNT, static_cast<WPARAM>(count), flags); }
  void DeleteAllItems() const { Send(LVM_DELETEALLITEMS); }
  void EnsureVisible(int row) const { Send(LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE); }
  int TopIndex() const { return static_cast<int>(Send(LVM_GETTOPINDEX)); }
  int CountPerPage() const { return static_cast<int>(Send(LVM_GETCOUNTPERPAGE)); }
  // The row's rectangle of the LVIR_ `code`; empty for no row.
  RECT ItemRect(int row, int code) const {
    RECT rect{};
    rect.left = code;
    Send(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
    return rect;
  }
  void Scroll(int dx, int dy) const { Send(LVM_SCROLL, static_cast<WPARAM>(dx), dy); }
  // A cell's text as the list view gives it (at most `most` characters).
  std::string ItemText(int row, int column, int most) const {
    std::wstring buffer(static_cast<std::size_t>(most) + 1, L'\0');
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer.data();
    item.cchTextMax = most + 1;
    const LRESULT length = Send(LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    buffer.resize(static_cast<std::size_t>(length > 0 ? (length > most ? most : length) : 0));
    return Narrow(buffer);
  }

  struct Column {
    int format = LVCFMT_LEFT;
    int width = 0;
    std::string caption;
    int subItem = 0;
  };
  // Inserts the column before `position`; returns its place, or -1.
  int InsertColumn(int position, const Column& column) const {
    std::wstring caption = Widen(column.caption);
    LVCOLUMNW c{};
    c.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    c.fmt = column.format;
    c.cx = column.width;
    c.pszText = caption.data();
    c.iSubItem = column.subItem;
    return static_cast<int>(Send(LVM_INSERTCOLUMNW, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&c)));
  }
  // The column at `position` (a caption of at most 255 characters); false
  // when there is none.
  bool GetColumn(int position, Column& column) const {
    wchar_t caption[256] = {};
    LVCOLUMNW c{};
    c.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    c.pszText = caption;
    c.cchTextMax = ARRAYSIZE(caption);
    if (!Send(LVM_GETCOLUMNW, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&c))) return false;
    column = Column{c.fmt, c.cx, Narrow(caption), c.iSubItem};
    return true;
  }
  // LVCFMT_ flags of the column, 0 when there is none.
  int ColumnFormat(int position) const {
    LVCOLUMNW c{};
    c.mask = LVCF_FMT;
    return Send(LVM_GETCOLUMNW, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&c)) ? c.fmt : 0;
  }
  int ColumnWidth(int position) const { return static_cast<int>(Send(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(position))); }
  void DeleteColumn(int position) const { Send(LVM_DELETECOLUMN, static_cast<WPARAM>(position)); }
};

// A header control, such as a list view's. Items are counted from 0 in
// their order of insertion.
class HeaderControl : public Control {
 public:
  using Control::Control;

  int ItemCount() const { return static_cast<int>(Send(HDM_GETITEMCOUNT)); }
  // Items in the order they are shown.
  void OrderArray(int* order, int count) const {
    Send(HDM_GETORDERARRAY, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(order));
  }
  int ItemWidth(int item) const {
    HDITEMW h{};
    h.mask = HDI_WIDTH;
    Send(HDM_GETITEMW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&h));
    return h.cxy;
  }
  // HDF_ flags of the item.
  int ItemFormat(int item) const {
    HDITEMW h{};
    h.mask = HDI_FORMAT;
    Send(HDM_GETITEMW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&h));
    return h.fmt;
  }
  void SetItemFormat(int item, int format) const {
    HDITEMW h{};
    h.mask = HDI_FORMAT;
    h.fmt = format;
    Send(HDM_SETITEMW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&h));
  }
  // The caption, at most 255 characters.
  std::string ItemText(int item) const {
    wchar_t caption[256] = {};
    HDITEMW h{};
    h.mask = HDI_TEXT;
    h.pszText = caption;
    h.cchTextMax = ARRAYSIZE(caption);
    Send(HDM_GETITEMW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&h));
    return Narrow(caption);
  }
  void SetItemText(int item, const std::string& text) const {
    std::wstring wide = Widen(text);
    HDITEMW h{};
    h.mask = HDI_TEXT;
    h.pszText = wide.data();
    Send(HDM_SETITEMW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&h));
  }
  RECT ItemRect(int item) const {
    RECT rect{};
    Send(HDM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rect));
    return rect;
  }
  // The item under `point` (client coordinates) or -1; `flags` gets the
  // HHT_ flags.
  int HitTest(POINT point, UINT* flags = nullptr) const {
    HDHITTESTINFO hit{};
    hit.pt = point;
    const int item = static_cast<int>(Send(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (flags != nullptr) *flags = hit.flags;
    return item;
  }
};

}  // namespace zentalo::platform
