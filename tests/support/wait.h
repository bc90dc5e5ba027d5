#pragma once

#include <windows.h>

#include <chrono>
#include <functional>

namespace zentalo::testing {

// Waits until `condition` holds or the deadline passes; returns whether it
// held. Pumps the calling thread's messages meanwhile, so windows the test
// owns keep answering. Never a fixed sleep: tests wait for conditions.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(15));

// Waits (with the usual deadline) until `window` is hidden and answers a
// sent message within a tenth of a second. The companion's call status
// window is shown by its modal run and hides itself at once; under Wine on
// a display without a window manager that hiding holds its thread for
// about two seconds (Wine asks the X server to withdraw the window and
// waits in vain for the confirmation). A test that times the companion's
// answers starts after that.
bool WaitUntilHiddenWindowAnswers(HWND window);

}  // namespace zentalo::testing
