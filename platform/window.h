#pragma once

#include <windows.h>

// A window object bound to its HWND. Handlers are entries of a static
// message-map table in the derived class (see MessageMapped below); what no
// entry handles goes to the default procedure: DefWindowProc for our own
// classes, the original procedure of a subclassed system control.
//
// Lifetime: the object must outlive its window's handlers. A class whose
// WM_DESTROY handler matters calls Destroy() in its own destructor, while
// it is still whole; the base destructor only detaches and destroys what is
// left, so no handler of a half-destroyed object ever runs.
namespace zentalo::platform {

// Notifications a parent passes back to the control they came from before
// handling them itself (WM_NOTIFY, WM_COMMAND, WM_DRAWITEM, WM_MEASUREITEM),
// as kReflectBase + the message. Only our own control objects see them.
inline constexpr UINT kReflectBase = WM_USER + 0x1C00;

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND hwnd() const { return hwnd_; }
  int id() const { return hwnd_ != nullptr ? GetDlgCtrlID(hwnd_) : 0; }

  // Registers `className` once per process (with this library's window
  // procedure) and creates the window. Returns false when creation failed.
  bool Create(const char* className, const char* title, DWORD style, DWORD exStyle,
              int x, int y, int width, int height, HWND parent = nullptr,
              HMENU menuOrId = nullptr);

  // Creates a window of a system class (list view, toolbar, combo box...)
  // and subclasses it, so that this object's message map sees its messages
  // first. Returns false when creation failed.
  bool CreateControl(const char* className, const char* title, DWORD style, DWORD exStyle,
                     int x, int y, int width, int height, HWND parent, int id);

  // Binds this object to an existing window of any class by subclassing it
  // (SetWindowSubclass, so that other subclasses of the window keep
  // working). False when the window is null or already bound to an object.
  bool Subclass(HWND hwnd);

  void Destroy();

  // The object behind a window, when it is one of ours.
  static Window* FromHandle(HWND hwnd);

 protected:
  // Looks the message up; returns true and sets `result` when handled.
  virtual bool Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  virtual LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The message being handled now, for a handler shared by several.
  UINT currentMessage() const { return currentMessage_; }
  // The default handling of the message being handled now.
  LRESULT Default(WPARAM wParam, LPARAM lParam) { return DefaultProc(currentMessage_, wParam, lParam); }
  // Called after WM_NCDESTROY; the HWND is gone.
  virtual void OnFinalDestroy() {}

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR object);
  // Both procedures: the message map, reflection and the default handling.
  static LRESULT Route(Window* self, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static bool Reflect(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void Bind(HWND hwnd);
  void Unbind();

  HWND hwnd_ = nullptr;
  bool subclassed_ = false;  // a system control's window, ours by subclassing
  UINT currentMessage_ = 0;
};

// Registers `className` once per process with the default window
// procedure, for windows of a look of their own (class `style`, a
// `background` brush) that CreateControl then binds to an object. True when
// the class is there.
bool RegisterDefaultClass(const char* className, UINT style, HBRUSH background);

// One entry of a message-map table. Plain messages match by message;
// WM_COMMAND entries also by control id (and notification code), WM_NOTIFY
// entries by control id and notification code, so handlers never need a
// hand-written switch.
template <class T>
struct MessageMapEntry {
  using Handler = LRESULT (T::*)(WPARAM, LPARAM);
  // The number of a message registered by name, known only at run time.
  using RegisteredMessage = UINT (*)();
  enum class Kind { kMessage, kCommand, kControl, kNotify, kNotifyCode, kRegistered };

  constexpr MessageMapEntry(UINT message, Handler handler)
      : kind(Kind::kMessage), message(message), id(0), code(0), handler(handler) {}
  constexpr MessageMapEntry(Kind kind, UINT message, UINT id, UINT code, Handler handler)
      : kind(kind), message(message), id(id), code(code), handler(handler) {}
  constexpr MessageMapEntry(Kind kind, RegisteredMessage registered, Handler handler)
      : kind(kind), message(0), id(0), code(0), handler(handler), registered(registered) {}

  bool Matches(UINT m, WPARAM wParam, LPARAM lParam) const {
    if (kind == Kind::kRegistered) return m >= 0xC000 && m == registered();
    if (m != message) return false;
    switch (kind) {
      case Kind::kMessage:
      case Kind::kRegistered:
        return true;
      case Kind::kCommand:  // menu item, accelerator or button click
        return LOWORD(wParam) == id && (HIWORD(wParam) == 0 || HIWORD(wParam) == 1);
      case Kind::kControl:
        return LOWORD(wParam) == id && HIWORD(wParam) == code;
      case Kind::kNotify: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        return header != nullptr && header->idFrom == id && header->code == code;
      }
      case Kind::kNotifyCode: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        return header != nullptr && header->code == code;
      }
    }
    return false;
  }

  Kind kind;
  UINT message;
  UINT id;
  UINT code;
  Handler handler;
  RegisteredMessage registered = nullptr;
};

// A menu item, accelerator or button with this id (WM_COMMAND).
template <class T>
constexpr MessageMapEntry<T> OnCommandId(UINT id, typename MessageMapEntry<T>::Handler handler) {
  return MessageMapEntry<T>(MessageMapEntry<T>::Kind::kCommand, WM_COMMAND, id, 0, handler);
}
// A control's notification sent as WM_COMMAND (CBN_DBLCLK...). `message` may
// be kReflectBase + WM_COMMAND for a control handling its own.
template <class T>
constexpr MessageMapEntry<T> OnControl(UINT id, UINT code, typename MessageMapEntry<T>::Handler handler,
                                       UINT message = WM_COMMAND) {
  return MessageMapEntry<T>(MessageMapEntry<T>::Kind::kControl, message, id, code, handler);
}
// A WM_NOTIFY notification from control `id`. `message` may be
// kReflectBase + WM_NOTIFY for a control handling its own.
template <class T>
constexpr MessageMapEntry<T> OnNotify(UINT id, UINT code, typename MessageMapEntry<T>::Handler handler,
                                      UINT message = WM_NOTIFY) {
  return MessageMapEntry<T>(MessageMapEntry<T>::Kind::kNotify, message, id, code, handler);
}

// A WM_NOTIFY notification by code alone, from whichever control sent it:
// by default a control's own notification reflected back to it.
template <class T>
constexpr MessageMapEntry<T> OnNotifyCode(UINT code, typename MessageMapEntry<T>::Handler handler,
                                          UINT message = kReflectBase + WM_NOTIFY) {
  return MessageMapEntry<T>(MessageMapEntry<T>::Kind::kNotifyCode, message, 0, code, handler);
}

// A message registered by name (RegisterWindowMessage), such as the
// shell's "TaskbarCreated": `registered` answers its number.
template <class T>
constexpr MessageMapEntry<T> OnRegisteredMessage(typename MessageMapEntry<T>::RegisteredMessage registered,
                                                 typename MessageMapEntry<T>::Handler handler) {
  return MessageMapEntry<T>(MessageMapEntry<T>::Kind::kRegistered, registered, handler);
}

// Derive as `class CMainFrame : public MessageMapped<CMainFrame>` and define
//   const MessageMapEntry<CMainFrame> CMainFrame::kMessageMap[] = {
//       {WM_CLOSE, &CMainFrame::OnClose},
//       OnCommandId<CMainFrame>(ID_FILE_NEW, &CMainFrame::OnFileNew),
//       {0, nullptr}};
// The table ends with an entry whose handler is null; the first match wins.
template <class Derived, class Base = Window>
class MessageMapped : public Base {
 protected:
  bool Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    for (const MessageMapEntry<Derived>* e = Derived::kMessageMap; e->handler != nullptr; ++e) {
      if (e->Matches(message, wParam, lParam)) {
        result = (static_cast<Derived*>(this)->*(e->handler))(wParam, lParam);
        return true;
      }
    }
    return Base::Dispatch(message, wParam, lParam, result);
  }

  // What the base class does with the message being handled now (its own
  // map, else the default handling): for a handler that adds to it.
  LRESULT BaseHandling(WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (Base::Dispatch(this->currentMessage(), wParam, lParam, result)) return result;
    return this->Default(wParam, lParam);
  }
};

}  // namespace zentalo::platform
