#include "addressbook/shell/win/main_toolbar.h"

#include <commctrl.h>

#include <iterator>

#include "platform/application.h"
#include "platform/resource_text.h"
#include "platform/screen_dpi.h"
#include "resources/zentalo_resource.h"

namespace zentalo::addressbook {

using zentalo::platform::ScaleToScreen;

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
// The search box's slot, from its top to its bottom in toolbar coordinates.
constexpr int kSearchSlotTop = 1;
constexpr int kSearchSlotBottom = 91;
// The images' light grey is see-through.
constexpr COLORREF kImageBackground = RGB(192, 192, 192);

// The toolbar bitmap's images at the screen's scale. Each image pixel
// becomes a block of whole pixels, never a blend, so the see-through grey
// stays exact and the drawings stay crisp.
HIMAGELIST LoadToolbarImages(int imageWidth, int imageHeight) {
  HINSTANCE instance = zentalo::platform::Application::Instance();
  if (imageWidth == CMainToolBar::kImageWidth && imageHeight == CMainToolBar::kImageHeight) {
    return ImageList_LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), imageWidth, 0, kImageBackground,
                                IMAGE_BITMAP, LR_CREATEDIBSECTION);
  }
  zentalo::platform::ScopedBitmap source(static_cast<HBITMAP>(
      LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  if (!source) return nullptr;
  BITMAP info{};
  GetObjectW(source.get(), sizeof info, &info);
  const int count = info.bmWidth / CMainToolBar::kImageWidth;
  if (count <= 0) return nullptr;
  zentalo::platform::WindowDc screen(nullptr);
  zentalo::platform::ScopedBitmap scaled(CreateCompatibleBitmap(screen.get(), count * imageWidth, imageHeight));
  zentalo::platform::ScopedMemoryDc from(CreateCompatibleDC(screen.get()));
  zentalo::platform::ScopedMemoryDc to(CreateCompatibleDC(screen.get()));
  if (!scaled || !from || !to) return nullptr;
  {
    zentalo::platform::SelectedObject fromBitmap(from.get(), source.get());
    zentalo::platform::SelectedObject toBitmap(to.get(), scaled.get());
    SetStretchBltMode(to.get(), COLORONCOLOR);
    StretchBlt(to.get(), 0, 0, count * imageWidth, imageHeight, from.get(), 0, 0,
               count * CMainToolBar::kImageWidth, CMainToolBar::kImageHeight, SRCCOPY);
  }
  HIMAGELIST images = ImageList_Create(imageWidth, imageHeight, ILC_COLOR24 | ILC_MASK, count, 0);
  if (images != nullptr) ImageList_AddMasked(images, scaled.get(), kImageBackground);
  return images;
}

}  // namespace

bool CMainToolBar::Create(HWND frame) {
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS |
                      CCS_TOP | CCS_NODIVIDER;
  if (!CreateControl(TOOLBARCLASSNAMEA, "", style, 0, 0, 0, 0, 0, frame, ID_TOOLBAR)) return false;
  const zentalo::platform::Toolbar toolbar = bar();
  toolbar.SetButtonStructSize();
  const int imageWidth = ScaleToScreen(kImageWidth);
  const int imageHeight = ScaleToScreen(kImageHeight);
  toolbar.SetBitmapSize(imageWidth, imageHeight);
  images_.reset(LoadToolbarImages(imageWidth, imageHeight));
  if (!images_ || ImageList_GetImageCount(images_.get()) < kImageCount) return false;
  toolbar.SetImageList(images_.get());
  TBBUTTON buttons[std::size(kButtons)] = {};
  for (std::size_t i = 0; i < std::size(kButtons); ++i) {
    buttons[i].iBitmap = kButtons[i].command != 0 ? kButtons[i].image : 0;
    buttons[i].idCommand = kButtons[i].command;
    buttons[i].fsState = TBSTATE_ENABLED;
    buttons[i].fsStyle = kButtons[i].command != 0 ? BTNS_BUTTON : BTNS_SEP;
  }
  if (!toolbar.AddButtons(buttons, std::size(buttons))) return false;
  toolbar.SetButtonSize(ScaleToScreen(kButtonWidth), ScaleToScreen(kButtonHeight));
  Layout();
  return true;
}

RECT CMainToolBar::MakeSearchSlot() {
  const zentalo::platform::Toolbar toolbar = bar();
  const int index = toolbar.CommandToIndex(ID_SEARCH_BOX);
  if (index < 0) return RECT{};
  toolbar.DeleteButton(index);
  TBBUTTON slot{};
  slot.iBitmap = ScaleToScreen(kSearchSlotWidth);  // a separator's width
  slot.idCommand = ID_SEARCH_BOX;
  slot.fsStyle = BTNS_SEP;
  toolbar.InsertButton(index, slot);
  RECT rect = toolbar.ItemRect(index);
  rect.top = ScaleToScreen(kSearchSlotTop);
  rect.bottom = ScaleToScreen(kSearchSlotBottom);
  return rect;
}

int CMainToolBar::Layout() {
  bar().AutoSize();
  RECT rect{};
  GetWindowRect(hwnd(), &rect);
  return rect.bottom - rect.top;
}

CommandPrompt LoadCommandPrompt(UINT commandId) {
  const std::string text = zentalo::platform::LoadResourceString(commandId);
  const std::size_t split = text.find('\n');
  if (split == std::string::npos) return CommandPrompt{text, std::string()};
  return CommandPrompt{text.substr(0, split), text.substr(split + 1)};
}

}  // namespace zentalo::addressbook
