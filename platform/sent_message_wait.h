#pragma once

#include <windows.h>

namespace zentalo::platform {

// Waits `milliseconds` while still answering messages that other threads
// and processes send to this thread (SendMessage, WM_COPYDATA), so that a
// program we wait for is not itself stuck waiting for us. Posted messages,
// input and timers stay queued until the caller returns to its loop.
void WaitAnsweringSentMessages(DWORD milliseconds);

}  // namespace zentalo::platform
