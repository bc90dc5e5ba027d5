// The control wrappers over real controls: each call reaches its control
// and answers with the control's own answer.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/controls/status_bar.h"
#include "platform/controls/toolbar.h"
#include "platform/scoped_handle.h"

namespace zentalo::platform {
namespace {

// Gives each test a popup window, never shown, as parent for real controls. Destroying it in
// TearDown destroys its children too, so the tests leave their controls to it.
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registers the common control classes, the toolbar and status bar among them; creating those
    // windows needs their classes to exist.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr, GetModuleHandleA(nullptr),
                             nullptr);
    ASSERT_NE(parent, nullptr);
  }
  void TearDown() override { DestroyWindow(parent); }
  HWND Child(const char* className, DWORD style, int id = 7) {
    return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 300, 200, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  }
  HWND parent = nullptr;
};

TEST_F(ControlsTest, SortedComboBoxWithItsEditAndList) {
  // CBS_SIMPLE gives the box both an edit field and a list that is always displayed, so both inner
  // windows can be wrapped and tested.
  const ComboBox box(Child(WC_COMBOBOXA, CBS_SIMPLE | CBS_SORT));
  ASSERT_NE(box.hwnd(), nullptr);
  const ListBox list(box.ListWindow());
  const Edit edit(box.EditWindow());
  ASSERT_NE(list.hwnd(), nullptr);
  ASSERT_NE(edit.hwnd(), nullptr);
  EXPECT_NE(list.hwnd(), edit.hwnd());

  list.InitStorage(3, 32);
  // Inserted where asked, even in a sorted box.
  EXPECT_EQ(list.InsertString(-1, "Zoe"), 0);
  EXPECT_EQ(list.InsertString(-1, "Abe"), 1);
  EXPECT_EQ(list.InsertString(0, "Moe"), 0);
  // Index -1 appended Zoe and Abe, then Moe went in at the front: the order is Moe, Zoe, Abe, and
  // 42 belongs to Abe.
  list.SetItemData(2, 42);
  EXPECT_EQ(box.Count(), 3);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(box.ItemText(1), "Zoe");
  // An index past the end answers with an empty text.
  EXPECT_EQ(box.ItemText(7), "");
  EXPECT_EQ(list.ItemData(2), 42);
  // The prefix search ignores case: "zO" finds Zoe at index 1.
  EXPECT_EQ(box.FindPrefix("zO"), 1);
  EXPECT_EQ(box.FindPrefix("x"), -1);
  EXPECT_NE(list.Locale(), 0u);

  list.SetCurSel(2);
  EXPECT_EQ(list.CurSel(), 2);
  // Selecting -1 clears the selection, and the list then reports -1 as its current one.
  list.SetCurSel(-1);
  EXPECT_EQ(list.CurSel(), -1);

  edit.SetText("typed");
  EXPECT_EQ(edit.Text(), "typed");
  edit.LimitText(3);
  // The limit is read back from the control itself. It restricts later typing, so it may be lower
  // than the five characters already there.
  EXPECT_EQ(SendMessageA(edit.hwnd(), EM_GETLIMITTEXT, 0, 0), 3);

  box.SetRedraw(false);
  box.ResetContent();
  box.SetRedraw(true);
  EXPECT_EQ(box.Count(), 0);
  // A stock font belongs to the system, so no scoped owner frees it.
  const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  box.SetFont(font, false);
  EXPECT_EQ(box.Font(), font);
}

TEST_F(ControlsTest, ToolbarButtonsByCommandAndPlace) {
  const Toolbar toolbar(Child(TOOLBARCLASSNAMEA, TBSTYLE_FLAT | CCS_TOP));
  ASSERT_NE(toolbar.hwnd(), nullptr);
  // The toolbar has to know the size of TBBUTTON before buttons are added, so this comes first.
  toolbar.SetButtonStructSize();
  toolbar.SetBitmapSize(16, 16);
  ScopedImageList images(ImageList_Create(16, 16, ILC_COLOR24, 2, 0));
  toolbar.SetImageList(images.get());
  TBBUTTON buttons[2] = {};
  buttons[0].idCommand = 101;
  buttons[0].fsState = TBSTATE_ENABLED;
  buttons[1].idCommand = 103;
  buttons[1].fsState = TBSTATE_ENABLED;
  ASSERT_TRUE(toolbar.AddButtons(buttons, 2));
  TBBUTTON separator{};
  // For a separator iBitmap is its width in pixels, not an image index.
  separator.iBitmap = 40;
  separator.idCommand = 102;
  separator.fsStyle = BTNS_SEP;
  toolbar.InsertButton(1, separator);
  toolbar.SetButtonSize(30, 24);
  toolbar.AutoSize();
  // The separator went in at index 1 and moved command 103 from index 1 to 2; an unknown command
  // gives -1.
  EXPECT_EQ(toolbar.CommandToIndex(102), 1);
  EXPECT_EQ(toolbar.CommandToIndex(103), 2);
  EXPECT_EQ(toolbar.CommandToIndex(999), -1);
  const RECT slot = toolbar.ItemRect(1);
  // Buttons are set to a width of 30, so 40 shows that the separator kept its own.
  EXPECT_EQ(slot.right - slot.left, 40);

  toolbar.EnableButton(103, false);
  // Asks the toolbar directly, so the wrapper's call is checked against the control's state.
  EXPECT_FALSE(SendMessageA(toolbar.hwnd(), TB_ISBUTTONENABLED, 103, 0));
  toolbar.EnableButton(103, true);
  EXPECT_TRUE(SendMessageA(toolbar.hwnd(), TB_ISBUTTONENABLED, 103, 0));
  // Deletes by place, not by command: index 0 holds command 101.
  toolbar.DeleteButton(0);
  EXPECT_EQ(toolbar.CommandToIndex(101), -1);
}

TEST_F(ControlsTest, StatusBarParts) {
  const StatusBar bar(Child(STATUSCLASSNAMEA, CCS_BOTTOM));
  ASSERT_NE(bar.hwnd(), nullptr);
  bar.FitToParent();
  // These are right edges, not widths: the parts end at 100 and 200, and -1 stretches the last to
  // the bar's right end.
  const int edges[3] = {100, 200, -1};
  bar.SetParts(edges, 3);
  EXPECT_EQ(SendMessageA(bar.hwnd(), SB_GETPARTS, 0, 0), 3);
  bar.SetPartText(0, "Ready");
  bar.SetPartText(2, "NUM");
  EXPECT_EQ(bar.PartText(0), "Ready");
  // Part 1 was never given a text, so it must stay empty between its two filled neighbours.
  EXPECT_EQ(bar.PartText(1), "");
  EXPECT_EQ(bar.PartText(2), "NUM");
}

}  // namespace
}  // namespace zentalo::platform
