#pragma once

#include <windows.h>

#include <string>

#include "platform/controls/edit.h"
#include "platform/scoped_handle.h"

namespace zentalo::addressbook {

// Zentalo's own: the edit field of the filter over the contact list, in a
// strip of the main window just above the list, with the cue text
// "Filter contacts", taking at most kMaxFilterText characters. Its changes
// reach the frame as EN_CHANGE of control ID_CONTACT_FILTER; the frame
// decides what they do.
class FilterBox {
 public:
  static constexpr char kCueText[] = "Filter contacts";
  // Pixels at 96 DPI.
  static constexpr int kStripHeight = 28;
  static constexpr int kBoxWidth = 320;

  // Creates the edit field as a child of `frame`.
  bool Create(HWND frame);
  // Places the field in the strip whose top is `top` in a client area
  // `width` wide; returns the strip's height.
  int Layout(int top, int width) const;

  HWND hwnd() const { return edit_.hwnd(); }
  std::string Text() const { return edit_.Text(); }
  void Clear() const { edit_.SetText(""); }
  // Puts the caret in the field with its text selected, ready to type over.
  void Focus() const;

 private:
  zentalo::platform::Edit edit_;
  zentalo::platform::ScopedFont font_;
};

}  // namespace zentalo::addressbook
