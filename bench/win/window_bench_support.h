#pragma once

// What the benchmarks of the address book's windows share: their clock, the
// message pump between steps, and a document host that only reports errors.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "addressbook/store/address_doc.h"

namespace zentalo::bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

class QuietHost : public addressbook::DocumentHost {
 public:
  void ShowError(const std::string& text) override { std::fprintf(stderr, "error: %s\n", text.c_str()); }
  void Log(const std::string&) override {}
};

// Handles every message waiting, so that what a step posted is done before
// the next one is timed.
inline void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace zentalo::bench
