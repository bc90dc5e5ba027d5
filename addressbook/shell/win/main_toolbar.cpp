#include "addressbook/shell/win/main_toolbar.h"

#include <commctrl.h>

#include <iterator>

#include "platform/application.h"
#include "resources/zentalo_resource.h"

namespace {

struct ToolbarButton {
  int command;  // 0 for a separator
  int image;
};

// Images are in the bitmap's order; the search box's button becomes its slot.
constexpr ToolbarButton kButtons[] = {
    {ID_FILE_NEW, 0}, {ID_CONTACT_EDIT, 1}, {ID_CONTACT_DELETE, 2}, {0, 0}, {ID_CONTACT_IMPORT, 3},
    {0, 0},           {ID_CALL_LEFT, 4},    {ID_SEARCH_BOX, 5},     {ID_CALL_RIGHT, 6},
};
constexpr int kImageCount = 7;
// Room around the images; the toolbar is then tall enough for the search
// box's 90 pixels.
constexpr int kButtonWidth = CMainToolBar::kImageWidth + 8;
constexpr int kButtonHeight = 88;

}  // namespace

bool CMainToolBar::Create(HWND frame) {
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS |
                      CCS_TOP | CCS_NODIVIDER;
  if (!CreateControl(TOOLBARCLASSNAMEA, "", style, 0, 0, 0, 0, 0, frame, ID_TOOLBAR)) return false;
  SendMessageA(hwnd(), TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageA(hwnd(), TB_SETBITMAPSIZE, 0, MAKELPARAM(kImageWidth, kImageHeight));
  // The images' light grey background is see-through.
  images_.reset(ImageList_LoadImageA(zentalo::platform::Application::Instance(), MAKEINTRESOURCEA(IDR_MAINFRAME),
                                     kImageWidth, 0, RGB(192, 192, 192), IMAGE_BITMAP, LR_CREATEDIBSECTION));
  if (!images_ || ImageList_GetImageCount(images_.get()) < kImageCount) return false;
  SendMessageA(hwnd(), TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_.get()));
  TBBUTTON buttons[std::size(kButtons)] = {};
  for (std::size_t i = 0; i < std::size(kButtons); ++i) {
    buttons[i].iBitmap = kButtons[i].command != 0 ? kButtons[i].image : 0;
    buttons[i].idCommand = kButtons[i].command;
    buttons[i].fsState = TBSTATE_ENABLED;
    buttons[i].fsStyle = kButtons[i].command != 0 ? BTNS_BUTTON : BTNS_SEP;
  }
  if (!SendMessageA(hwnd(), TB_ADDBUTTONSA, std::size(buttons), reinterpret_cast<LPARAM>(buttons))) return false;
  SendMessageA(hwnd(), TB_SETBUTTONSIZE, 0, MAKELPARAM(kButtonWidth, kButtonHeight));
  Layout();
  return true;
}

RECT CMainToolBar::MakeSearchSlot() {
  const int index = static_cast<int>(SendMessageA(hwnd(), TB_COMMANDTOINDEX, ID_SEARCH_BOX, 0));
  RECT rect{};
  if (index < 0) return rect;
  SendMessageA(hwnd(), TB_DELETEBUTTON, index, 0);
  TBBUTTON slot{};
  slot.iBitmap = kSearchSlotWidth;  // a separator's width
  slot.idCommand = ID_SEARCH_BOX;
  slot.fsStyle = BTNS_SEP;
  SendMessageA(hwnd(), TB_INSERTBUTTONA, index, reinterpret_cast<LPARAM>(&slot));
  SendMessageA(hwnd(), TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
  rect.top = 1;
  rect.bottom = 91;
  return rect;
}

int CMainToolBar::Layout() {
  SendMessageA(hwnd(), TB_AUTOSIZE, 0, 0);
  RECT rect{};
  GetWindowRect(hwnd(), &rect);
  return rect.bottom - rect.top;
}

CommandPrompt LoadCommandPrompt(UINT commandId) {
  char buffer[512] = {};
  const int length = LoadStringA(zentalo::platform::Application::Instance(), commandId, buffer, sizeof buffer);
  const std::string text(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
  const std::size_t split = text.find('\n');
  if (split == std::string::npos) return CommandPrompt{text, std::string()};
  return CommandPrompt{text.substr(0, split), text.substr(split + 1)};
}
