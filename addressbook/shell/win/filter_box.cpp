#include "addressbook/shell/win/filter_box.h"

#include <commctrl.h>

#include <algorithm>

#include "addressbook/contacts/contact_filter.h"
#include "platform/application.h"
#include "platform/screen_dpi.h"
#include "resources/zentalo_resource.h"

namespace zentalo::addressbook {

using zentalo::platform::ScaleToScreen;

namespace {
constexpr int kMargin = 3;

// The system's message font: it follows the screen's scale.
HFONT CreateMessageFont() {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return nullptr;
  return CreateFontIndirectA(&metrics.lfMessageFont);
}
}  // namespace

bool FilterBox::Create(HWND frame) {
  HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0,
                              0, 0, frame, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ID_CONTACT_FILTER)),
                              zentalo::platform::Application::Instance(), nullptr);
  if (edit == nullptr) return false;
  edit_ = zentalo::platform::Edit(edit);
  font_.reset(CreateMessageFont());
  edit_.SetFont(font_ ? font_.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), false);
  // A pasted book's worth of words would hold every keystroke up.
  SendMessageA(edit, EM_LIMITTEXT, kMaxFilterText, 0);
  // The cue text is wide text whatever the program's own.
  SendMessageW(edit, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(L"Filter contacts"));
  return true;
}

int FilterBox::Layout(int top, int width) const {
  const int strip = ScaleToScreen(kStripHeight);
  const int margin = ScaleToScreen(kMargin);
  const int boxWidth = std::max(0, std::min(ScaleToScreen(kBoxWidth), width - 2 * margin));
  if (hwnd() != nullptr) {
    SetWindowPos(hwnd(), nullptr, margin, top + margin, boxWidth, strip - 2 * margin, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return strip;
}

void FilterBox::Focus() const {
  if (hwnd() == nullptr) return;
  SetFocus(hwnd());
  SendMessageA(hwnd(), EM_SETSEL, 0, -1);
}

}  // namespace zentalo::addressbook
