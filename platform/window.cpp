#include "platform/window.h"

#include <commctrl.h>

#include "platform/application.h"
#include "platform/text_edge.h"

namespace zentalo::platform {
namespace {

// The object behind a window. A property rather than GWLP_USERDATA, which a
// subclassed system control may use for itself.
constexpr wchar_t kObjectProperty[] = L"ZentaloWindowObject";
// Our one subclass of a window, told apart from others by this id.
constexpr UINT_PTR kSubclassId = 0x5A54;

// A window without a title gets an empty one, as a null title gives.
std::wstring OptionalWide(const char* text) { return text != nullptr ? Widen(text) : std::wstring(); }

}  // namespace

bool RegisterDefaultClass(const char* className, UINT style, HBRUSH background) {
  const std::wstring wideClass = Widen(className);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(Application::Instance(), wideClass.c_str(), &existing)) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = Application::Instance();
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = background;
  wc.lpszClassName = wideClass.c_str();
  return RegisterClassExW(&wc) != 0;
}

Window::~Window() {
  if (hwnd_ == nullptr) return;
  // Too late for this object's handlers: the derived parts are gone.
  HWND hwnd = hwnd_;
  Unbind();
  DestroyWindow(hwnd);
}

bool Window::Create(const char* className, const char* title, DWORD style, DWORD exStyle,
                    int x, int y, int width, int height, HWND parent, HMENU menuOrId) {
  const std::wstring wideClass = Widen(className);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (!GetClassInfoExW(Application::Instance(), wideClass.c_str(), &existing)) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &Window::WindowProc;
    wc.hInstance = Application::Instance();
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = wideClass.c_str();
    if (!RegisterClassExW(&wc)) return false;
  } else if (existing.lpfnWndProc != &Window::WindowProc) {
    // A system class: Create would leave this object unbound.
    return CreateControl(className, title, style, exStyle, x, y, width, height, parent,
                         static_cast<int>(reinterpret_cast<INT_PTR>(menuOrId)));
  }
  return CreateWindowExW(exStyle, wideClass.c_str(), OptionalWide(title).c_str(), style, x, y, width, height,
                         parent, menuOrId, Application::Instance(), this) != nullptr &&
         hwnd_ != nullptr;
}

bool Window::CreateControl(const char* className, const char* title, DWORD style, DWORD exStyle,
                           int x, int y, int width, int height, HWND parent, int id) {
  HWND hwnd = CreateWindowExW(exStyle, Widen(className).c_str(), OptionalWide(title).c_str(), style, x, y, width,
                              height, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Application::Instance(),
                              nullptr);
  if (hwnd == nullptr) return false;
  if (!Subclass(hwnd)) {
    DestroyWindow(hwnd);
    return false;
  }
  return true;
}

bool Window::Subclass(HWND hwnd) {
  if (hwnd == nullptr || hwnd_ != nullptr || FromHandle(hwnd) != nullptr) return false;
  if (!SetWindowSubclass(hwnd, &Window::SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) return false;
  Bind(hwnd);
  subclassed_ = true;
  return true;
}

void Window::Destroy() {
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

Window* Window::FromHandle(HWND hwnd) {
  return hwnd != nullptr ? static_cast<Window*>(GetPropW(hwnd, kObjectProperty)) : nullptr;
}

void Window::Bind(HWND hwnd) {
  hwnd_ = hwnd;
  SetPropW(hwnd, kObjectProperty, this);
}

void Window::Unbind() {
  if (hwnd_ == nullptr) return;
  if (subclassed_) {
    RemoveWindowSubclass(hwnd_, &Window::SubclassProc, kSubclassId);
    subclassed_ = false;
  }
  RemovePropW(hwnd_, kObjectProperty);
  hwnd_ = nullptr;
}

bool Window::Dispatch(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

LRESULT Window::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (subclassed_) return DefSubclassProc(hwnd_, message, wParam, lParam);
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

bool Window::Reflect(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  HWND control = nullptr;
  switch (message) {
    case WM_NOTIFY:
      control = lParam != 0 ? reinterpret_cast<const NMHDR*>(lParam)->hwndFrom : nullptr;
      break;
    case WM_COMMAND:
      control = reinterpret_cast<HWND>(lParam);  // null for menus and accelerators
      break;
    case WM_DRAWITEM:
      control = lParam != 0 ? reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem : nullptr;
      break;
    case WM_MEASUREITEM: {
      // The request names its control only by id; menus (type ODT_MENU) have none.
      const auto* item = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
      if (item != nullptr && item->CtlType != ODT_MENU) control = GetDlgItem(parent, static_cast<int>(item->CtlID));
      break;
    }
    default:
      return false;
  }
  Window* target = FromHandle(control);
  return target != nullptr && target->Dispatch(kReflectBase + message, wParam, lParam, result);
}

LRESULT CALLBACK Window::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* self = nullptr;
  if (message == WM_NCCREATE && FromHandle(hwnd) == nullptr) {
    self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    if (self != nullptr) self->Bind(hwnd);
  } else {
    self = FromHandle(hwnd);
  }
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  return Route(self, hwnd, message, wParam, lParam);
}

LRESULT CALLBACK Window::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR object) {
  return Route(reinterpret_cast<Window*>(object), hwnd, message, wParam, lParam);
}

LRESULT Window::Route(Window* self, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  const UINT outer = self->currentMessage_;  // handlers may send messages to their own window
  self->currentMessage_ = message;
  if (!Reflect(hwnd, message, wParam, lParam, result) && !self->Dispatch(message, wParam, lParam, result)) {
    result = self->DefaultProc(message, wParam, lParam);
  }
  self->currentMessage_ = outer;
  if (message == WM_NCDESTROY) {
    self->Unbind();
    self->OnFinalDestroy();
  }
  return result;
}

}  // namespace zentalo::platform
