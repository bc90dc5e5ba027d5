#pragma once

#include <windows.h>

// The screen's DPI as this DPI-aware process sees it (the system DPI, read
// once: Windows fixes it for a process at its start), and lengths defined
// for 96 DPI scaled to it.
namespace zentalo::platform {

int ScreenDpi();
// `length` pixels at 96 DPI, in pixels of this screen.
int ScaleToScreen(int length);
// `length` pixels of this screen, in pixels at 96 DPI.
int ScaleFromScreen(int length);

}  // namespace zentalo::platform
