#pragma once

#include <windows.h>

#include "common/no_copy.h"
#include "platform/window.h"

// A dialog from a resource template, run modally. Derive through
// MessageMapped<YourDialog, Dialog> to get a message-map table; messages no
// entry handles get the system dialog's default handling.
namespace zentalo::platform {

class Dialog : NoCopy {
 public:
  virtual ~Dialog() = default;

  HWND hwnd() const { return hwnd_; }

  // Runs the dialog until EndModal; returns its result, or -1 on failure.
  INT_PTR RunModal(int templateId, HWND parent);
  void EndModal(INT_PTR result);

 protected:
  virtual bool Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // Tells the dialog manager the message was not handled.
  LRESULT DefaultProc(UINT, WPARAM, LPARAM) { return 0; }

  // The dialog procedure's work once the object is known: binds it at
  // WM_INITDIALOG (`self` may be null afterwards: it is then looked up).
  static INT_PTR Handle(Dialog* self, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;
};

}  // namespace zentalo::platform
