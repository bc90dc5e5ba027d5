#pragma once

// Variables marked KEYRELAY_SHARED live in one data section that every
// process loading keyrelay.dll maps to the same memory. This is the only
// compiler-specific part of the library.
//
//   KEYRELAY_SHARED_BEGIN
//   KEYRELAY_SHARED Type name = {...};   // must be initialised
//   KEYRELAY_SHARED_END
#if defined(_MSC_VER)
#define KEYRELAY_SHARED_BEGIN __pragma(data_seg(".shared"))
#define KEYRELAY_SHARED_END __pragma(data_seg()) __pragma(comment(linker, "/SECTION:.shared,RWS"))
#define KEYRELAY_SHARED
#else
#define KEYRELAY_SHARED_BEGIN
#define KEYRELAY_SHARED_END
#define KEYRELAY_SHARED __attribute__((section(".shared"), shared))
#endif
