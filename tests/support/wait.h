#pragma once

#include <chrono>
#include <functional>

namespace zentalo::testing {

// Waits until `condition` holds or the deadline passes; returns whether it
// held. Pumps the calling thread's messages meanwhile, so windows the test
// owns keep answering. Never a fixed sleep: tests wait for conditions.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(15));

}  // namespace zentalo::testing
