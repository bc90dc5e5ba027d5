#pragma once

#include <cstdint>

// What the system relies on in the outside softphone and USB telephone:
// window titles and classes, widget titles, messages and device ids.
namespace zentalo::softphone {

// The softphone's main window: top-level, class name containing "QWidget",
// this exact title, and all three style bits below.
inline constexpr char kWindowClass[] = "QWidget";
inline constexpr char kWindowTitle[] = "magicJack";
inline constexpr std::uint32_t kStyleMinimizeBox = 0x00020000;  // WS_MINIMIZEBOX
inline constexpr std::uint32_t kStyleSysMenu = 0x00080000;      // WS_SYSMENU
inline constexpr std::uint32_t kStylePopup = 0x80000000;        // WS_POPUP

// Children of the main window, class "QWidget", named by their titles.
inline constexpr char kWidgetClass[] = "QWidget";
inline constexpr char kContactsWidget[] = "8808";
inline constexpr char kStopWidget[] = "1006";
// Keypad: "1"-"9" are 1027-1035, "0" is 1036, "*" 1037, "#" 1038.
inline constexpr int kFirstKeypadWidget = 1027;
inline constexpr int kLastKeypadWidget = 1038;

// Lives in the softphone's thread as long as the softphone runs.
inline constexpr char kHandsetDriverClass[] = "Static";
inline constexpr char kHandsetDriverTitle[] = "CSJHandsetDriverWnd";

// Posted within the softphone to its handset driver window; the low byte of
// wParam is the key code. 143 is the hang-up key.
inline constexpr unsigned kHandsetKeyMessage = 0x403;  // WM_HANDSET_KEY
inline constexpr unsigned kHangUpKeyCode = 143;
// Asks keyrelay inside the softphone to open the softphone's executable again.
inline constexpr unsigned kRelaunchMessage = 0x1420;  // WM_RELAUNCH_SOFTPHONE

// The incoming-call pop-up: empty title, popup without minimize box and
// system menu, one of these outer sizes.
inline constexpr int kCallWindowSmallWidth = 280;
inline constexpr int kCallWindowSmallHeight = 126;
inline constexpr int kCallWindowLargeWidth = 314;
inline constexpr int kCallWindowLargeHeight = 139;

}  // namespace zentalo::softphone
