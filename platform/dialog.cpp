/*
 * Runs a modal dialog and routes its messages to a C++ object. RunModal passes the object as the
 * creation parameter, Handle stores it in DWLP_USER at WM_INITDIALOG and looks it up there for
 * later messages, then translates Dispatch's answer for the dialog manager.
 */
#include "platform/dialog.h"

#include "platform/application.h"
#include "platform/modal_scope.h"

namespace zentalo::platform {

INT_PTR Dialog::RunModal(int templateId, HWND parent) {
  const ModalScope modal;
  return DialogBoxParamW(Application::Instance(), MAKEINTRESOURCEW(templateId), parent,
                         &Dialog::DialogProc, reinterpret_cast<LPARAM>(this));
}

void Dialog::EndModal(INT_PTR result) {
  if (hwnd_ != nullptr) EndDialog(hwnd_, result);
}

bool Dialog::Dispatch(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

INT_PTR CALLBACK Dialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return Handle(message == WM_INITDIALOG ? reinterpret_cast<Dialog*>(lParam) : nullptr, hwnd, message, wParam,
                lParam);
}

INT_PTR Dialog::Handle(Dialog* self, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG && self != nullptr) {
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<Dialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  }
  // Some messages, such as WM_SETFONT, arrive before WM_INITDIALOG, when no object is bound yet.
  if (self == nullptr) return FALSE;

  LRESULT result = 0;
  const bool handled = self->Dispatch(message, wParam, lParam, result);
  // Unbound only after Dispatch, so the derived class still has its window while handling this
  // last message.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, DWLP_USER, 0);
    self->hwnd_ = nullptr;
  }
  // TRUE for an unhandled WM_INITDIALOG lets the system set the default focus.
  if (!handled) return message == WM_INITDIALOG ? TRUE : FALSE;
  if (message == WM_INITDIALOG) return static_cast<INT_PTR>(result);
  SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
  return TRUE;
}

}  // namespace zentalo::platform
