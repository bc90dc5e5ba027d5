#pragma once

// keyrelay.dll: puts two window hooks on the softphone's user-interface
// thread. The hook procedures run inside the softphone's process and report
// to the notify window over the command channel: FILEPATH once attached,
// STOPDIALING for a hang-up or the stop widget, OPENCONTACTS for the
// contacts widget.
//
// Window handles travel as 32-bit integers; a 64-bit HWND fits in them.
// The exported names stay undecorated in the 32-bit build too (setMyHook,
// not setMyHook@8): MSVC exports through keyrelay.def, MinGW strips the
// suffix with --kill-at while the import library keeps the decorated
// symbol the callers reference.
#if defined(KEYRELAY_BUILDING) && defined(_MSC_VER)
#define KEYRELAY_API
#elif defined(KEYRELAY_BUILDING)
#define KEYRELAY_API __declspec(dllexport)
#else
#define KEYRELAY_API __declspec(dllimport)
#endif

extern "C" {

// Installs both hooks on the thread that owns `softphoneWindow` and remembers
// the two windows. Removes earlier hooks first. Returns 1 on success, 0 when
// an argument is 0 or a hook cannot be installed (then nothing stays
// installed).
KEYRELAY_API int __stdcall setMyHook(int notifyWindow, int softphoneWindow);

// Removes the hooks this process installed and forgets both windows and the
// attached flag. Always returns 1.
KEYRELAY_API int __stdcall clearMyHook(int unused);

}
