#pragma once

#include <windows.h>
#include <commctrl.h>
#include <setupapi.h>
#include <wininet.h>

#include <string>
#include <utility>

// Scoped owners for the handles the programs create: each frees its handle
// when it goes away, exactly once, and can be moved but not copied.
namespace zentalo::platform {

// `Traits` names the handle type, the value that means "none" and how the
// handle is freed.
template <class Traits>
class ScopedHandleOf {
 public:
  using Handle = typename Traits::Handle;
  ScopedHandleOf() = default;
  explicit ScopedHandleOf(Handle handle) : handle_(handle) {}
  ScopedHandleOf(const ScopedHandleOf&) = delete;
  ScopedHandleOf& operator=(const ScopedHandleOf&) = delete;
  ScopedHandleOf(ScopedHandleOf&& other) noexcept : handle_(other.release()) {}
  ScopedHandleOf& operator=(ScopedHandleOf&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~ScopedHandleOf() { reset(); }

  Handle get() const { return handle_; }
  explicit operator bool() const { return Traits::IsValid(handle_); }
  // Frees the current handle and takes `handle`.
  void reset(Handle handle = Traits::None()) {
    if (Traits::IsValid(handle_)) Traits::Free(handle_);
    handle_ = handle;
  }
  Handle release() { return std::exchange(handle_, Traits::None()); }

 private:
  Handle handle_ = Traits::None();
};

struct KernelHandleTraits {  // CloseHandle; both null and INVALID_HANDLE_VALUE mean none
  using Handle = HANDLE;
  static Handle None() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Free(Handle h) { CloseHandle(h); }
};
struct RegKeyTraits {
  using Handle = HKEY;
  static Handle None() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Free(Handle h) { RegCloseKey(h); }
};
template <class T>
struct GdiObjectTraits {  // fonts, brushes, pens, bitmaps, regions
  using Handle = T;
  static Handle None() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Free(Handle h) { DeleteObject(h); }
};
struct MenuTraits {
  using Handle = HMENU;
  static Handle None() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Free(Handle h) { DestroyMenu(h); }
};
struct IconTraits {  // icons loaded without LR_SHARED
  using Handle = HICON;
  static Handle None() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Free(Handle h) { DestroyIcon(h); }
};
struct ImageListTraits {
  using Handle = HIMAGELIST;
  static Handle None() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Free(Handle h) { ImageList_Destroy(h); }
};
struct MemoryDcTraits {  // CreateCompatibleDC
  using Handle = HDC;
  static Handle None() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Free(Handle h) { DeleteDC(h); }
};

struct InternetHandleTraits {  // WinINet sessions, connections and requests
  using Handle = HINTERNET;
  static Handle None() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Free(Handle h) { InternetCloseHandle(h); }
};
struct DeviceInfoListTraits {  // SetupDiGetClassDevs
  using Handle = HDEVINFO;
  static Handle None() { return INVALID_HANDLE_VALUE; }
  static bool IsValid(Handle h) { return h != INVALID_HANDLE_VALUE && h != nullptr; }
  static void Free(Handle h) { SetupDiDestroyDeviceInfoList(h); }
};
struct HookTraits {  // SetWindowsHookEx
  using Handle = HHOOK;
  static Handle None() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Free(Handle h) { UnhookWindowsHookEx(h); }
};

using ScopedHandle = ScopedHandleOf<KernelHandleTraits>;
using ScopedRegKey = ScopedHandleOf<RegKeyTraits>;
using ScopedFont = ScopedHandleOf<GdiObjectTraits<HFONT>>;
using ScopedBrush = ScopedHandleOf<GdiObjectTraits<HBRUSH>>;
using ScopedPen = ScopedHandleOf<GdiObjectTraits<HPEN>>;
using ScopedBitmap = ScopedHandleOf<GdiObjectTraits<HBITMAP>>;
using ScopedMenu = ScopedHandleOf<MenuTraits>;
using ScopedIcon = ScopedHandleOf<IconTraits>;
using ScopedImageList = ScopedHandleOf<ImageListTraits>;
using ScopedMemoryDc = ScopedHandleOf<MemoryDcTraits>;
using ScopedInternetHandle = ScopedHandleOf<InternetHandleTraits>;
using ScopedDeviceInfoList = ScopedHandleOf<DeviceInfoListTraits>;
using ScopedHook = ScopedHandleOf<HookTraits>;

// A window's device context from GetDC, released with ReleaseDC.
class WindowDc {
 public:
  explicit WindowDc(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
  // Takes a context got for `hwnd` another way (GetDCEx).
  WindowDc(HWND hwnd, HDC dc) : hwnd_(hwnd), dc_(dc) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_ != nullptr) ReleaseDC(hwnd_, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
};

// BeginPaint ... EndPaint.
class PaintDc {
 public:
  explicit PaintDc(HWND hwnd) : hwnd_(hwnd) { dc_ = BeginPaint(hwnd, &paint_); }
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;
  ~PaintDc() { EndPaint(hwnd_, &paint_); }
  HDC get() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_ = nullptr;
  PAINTSTRUCT paint_{};
};

// Selects an object into a device context and puts the previous one back.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object != nullptr ? SelectObject(dc, object) : nullptr) {}
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;
  ~SelectedObject() {
    if (previous_ != nullptr) SelectObject(dc_, previous_);
  }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// The system's text for an error code, without its trailing line break;
// "System error <n>." when the system has none.
std::string SystemErrorText(DWORD error);

}  // namespace zentalo::platform
