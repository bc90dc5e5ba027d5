#pragma once

#include <windows.h>

// A window object bound to its HWND. Handlers are entries of a static
// message-map table in the derived class (see MessageMapped below); what no
// entry handles goes to the default procedure.
namespace zentalo::platform {

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND hwnd() const { return hwnd_; }

  // Registers `className` once per process (with this library's window
  // procedure) and creates the window. Returns false when creation failed.
  bool Create(const char* className, const char* title, DWORD style, DWORD exStyle,
              int x, int y, int width, int height, HWND parent = nullptr,
              HMENU menuOrId = nullptr);

  void Destroy();

 protected:
  // Looks the message up; returns true and sets `result` when handled.
  virtual bool Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  virtual LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Called after WM_NCDESTROY; the HWND is gone.
  virtual void OnFinalDestroy() {}

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;
};

template <class T>
struct MessageMapEntry {
  UINT message;
  LRESULT (T::*handler)(WPARAM, LPARAM);
};

// Derive as `class CMainFrame : public MessageMapped<CMainFrame>` and define
//   const MessageMapEntry<CMainFrame> CMainFrame::kMessageMap[] = {
//       {WM_CLOSE, &CMainFrame::OnClose}, {0, nullptr}};
// The table ends with an entry whose handler is null.
template <class Derived, class Base = Window>
class MessageMapped : public Base {
 protected:
  bool Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    for (const MessageMapEntry<Derived>* e = Derived::kMessageMap; e->handler != nullptr; ++e) {
      if (e->message == message) {
        result = (static_cast<Derived*>(this)->*(e->handler))(wParam, lParam);
        return true;
      }
    }
    return Base::Dispatch(message, wParam, lParam, result);
  }
};

}  // namespace zentalo::platform
