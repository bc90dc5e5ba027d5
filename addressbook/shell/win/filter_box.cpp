/*
 * Creates, places and focuses the filter's edit field. Create must succeed first: until then Focus
 * does nothing, and Layout only returns the strip's height.
 */
#include "addressbook/shell/win/filter_box.h"

#include <commctrl.h>

#include <algorithm>

#include "addressbook/contacts/contact_filter.h"
#include "platform/application.h"
#include "platform/gdi/font.h"
#include "platform/screen_dpi.h"
#include "resources/zentalo_resource.h"

namespace zentalo::addressbook {

using zentalo::platform::ScaleToScreen;

namespace {
constexpr int kMargin = 3;
}  // namespace

bool FilterBox::Create(HWND frame) {
  // The field starts with no size; Layout gives it one.
  HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0,
                              0, 0, frame, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ID_CONTACT_FILTER)),
                              zentalo::platform::Application::Instance(), nullptr);
  if (edit == nullptr) return false;
  edit_ = zentalo::platform::Edit(edit);
  font_.reset(zentalo::platform::CreateMessageFont());
  // The stock font stands in when no message font could be made; it is not put in font_, as stock
  // objects need no deleting.
  edit_.SetFont(font_ ? font_.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), false);
  // A pasted book's worth of words would hold every keystroke up.
  edit_.LimitText(kMaxFilterText);
  edit_.SetCueBanner(kCueText);
  return true;
}

int FilterBox::Layout(int top, int width) const {
  const int strip = ScaleToScreen(kStripHeight);
  const int margin = ScaleToScreen(kMargin);
  // At 96 DPI a width of 200 gives min(320, 194) = 194, and a width of 4 would give -2, which is
  // raised to 0.
  const int boxWidth = std::max(0, std::min(ScaleToScreen(kBoxWidth), width - 2 * margin));
  if (hwnd() != nullptr) {
    SetWindowPos(hwnd(), nullptr, margin, top + margin, boxWidth, strip - 2 * margin, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return strip;
}

void FilterBox::Focus() const {
  if (hwnd() == nullptr) return;
  SetFocus(hwnd());
  edit_.SelectAll();
}

}  // namespace zentalo::addressbook
