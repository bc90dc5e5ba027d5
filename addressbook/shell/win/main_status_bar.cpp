#include "addressbook/shell/win/main_status_bar.h"

#include <commctrl.h>

#include "addressbook/shell/win/main_toolbar.h"
#include "platform/gdi/text_out.h"
#include "platform/scoped_handle.h"
#include "resources/zentalo_resource.h"

namespace zentalo::addressbook {

namespace {

constexpr UINT kIndicatorIds[3] = {IDS_INDICATOR_CAPS, IDS_INDICATOR_NUM, IDS_INDICATOR_SCRL};
constexpr int kIndicatorKeys[3] = {VK_CAPITAL, VK_NUMLOCK, VK_SCROLL};

std::string LoadText(UINT id) { return LoadCommandPrompt(id).statusText; }

}  // namespace

bool CMainStatusBar::Create(HWND frame) {
  if (!CreateControl(STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | CCS_BOTTOM, 0, 0, 0, 0, 0, frame,
                     ID_STATUS_BAR)) {
    return false;
  }
  for (int i = 0; i < 3; ++i) indicators_[i] = LoadText(kIndicatorIds[i]);
  Layout();
  ShowIdleMessage();
  UpdateIndicators();
  return true;
}

int CMainStatusBar::Layout() {
  bar().FitToParent();
  RECT client{};
  GetClientRect(hwnd(), &client);
  // Each indicator as wide as its text and a little room; the message pane
  // takes the rest.
  int widths[3] = {};
  {
    zentalo::platform::WindowDc dc(hwnd());
    zentalo::platform::SelectedObject font(dc.get(), bar().Font());
    for (int i = 0; i < 3; ++i) {
      widths[i] = zentalo::platform::TextExtent(dc.get(), indicators_[i]).cx + 12;
    }
  }
  const int grip = GetSystemMetrics(SM_CXVSCROLL);
  int edges[4];
  edges[3] = client.right - grip;
  edges[2] = edges[3] - widths[2];
  edges[1] = edges[2] - widths[1];
  edges[0] = edges[1] - widths[0];
  edges[3] = -1;
  bar().SetParts(edges, 4);
  RECT rect{};
  GetWindowRect(hwnd(), &rect);
  return rect.bottom - rect.top;
}

void CMainStatusBar::SetMessage(const std::string& text) { bar().SetPartText(0, text); }

void CMainStatusBar::ShowIdleMessage() {
  SetMessage(!idleText_.empty() ? idleText_ : !syncText_.empty() ? syncText_ : LoadText(IDS_READY));
}

void CMainStatusBar::SetSyncText(const std::string& text) {
  if (text == syncText_) return;
  syncText_ = text;
  ShowIdleMessage();
}

void CMainStatusBar::SetIdleText(const std::string& text) {
  if (text == idleText_) return;
  idleText_ = text;
  ShowIdleMessage();
}

std::string CMainStatusBar::message() const { return bar().PartText(0); }

void CMainStatusBar::UpdateIndicators() {
  for (int i = 0; i < 3; ++i) {
    const bool on = (GetKeyState(kIndicatorKeys[i]) & 1) != 0;
    bar().SetPartText(i + 1, on ? indicators_[i] : std::string());
  }
}

}  // namespace zentalo::addressbook
