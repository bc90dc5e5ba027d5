#pragma once

#include <windows.h>

#include <string>

#include "platform/controls/toolbar.h"
#include "platform/scoped_handle.h"
#include "platform/window.h"

namespace zentalo::addressbook {

// The main window's toolbar: New, View/Edit, Delete, Import, the two call
// buttons and between them the slot of the quick-dial search box. Its
// tooltips and the status bar prompts come from the commands' strings.
class CMainToolBar : public zentalo::platform::Window {
 public:
  // Pixels at 96 DPI; the toolbar scales them to the screen.
  static constexpr int kImageWidth = 50;
  static constexpr int kImageHeight = 72;
  static constexpr int kSearchSlotWidth = 575;

  // Creates the toolbar docked at the top of `frame` with its buttons.
  bool Create(HWND frame);
  // Turns the search box's button into a separator of the slot's width and
  // returns the rectangle the box is created in (toolbar coordinates).
  RECT MakeSearchSlot();
  // Fits the toolbar to its frame's width; returns its height.
  int Layout();
  // Enables or greys the button of `command`.
  void EnableCommand(UINT command, bool enabled) { bar().EnableButton(static_cast<int>(command), enabled); }

 private:
  zentalo::platform::Toolbar bar() const { return zentalo::platform::Toolbar(hwnd()); }

  zentalo::platform::ScopedImageList images_;
};

// The status bar text and the tooltip of a command: its string resource
// split at the first "\n". Empty texts when the command has none.
struct CommandPrompt {
  std::string statusText;
  std::string tooltip;
};
CommandPrompt LoadCommandPrompt(UINT commandId);

}  // namespace zentalo::addressbook
