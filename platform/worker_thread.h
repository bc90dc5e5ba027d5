#pragma once

#include <windows.h>

#include <functional>

#include "common/no_copy.h"
#include "platform/scoped_handle.h"

// A thread running one function. The object owns the thread's handle and
// waits for the thread when it goes away; the function itself belongs to
// the thread, so a detached thread may outlive the object.
namespace zentalo::platform {

class WorkerThread : NoCopy {
 public:
  ~WorkerThread() { Join(); }

  // Waits for a thread started earlier, then runs `body` on a new thread
  // with `priority`. False when no thread could be started.
  bool Start(std::function<void()> body, int priority = THREAD_PRIORITY_NORMAL);
  // Waits until the thread has ended; at once when there is none.
  void Join();
  // Lets the thread run on without waiting for it; its handle is closed.
  void Detach() { thread_.reset(); }
  // No thread was started, or it has returned.
  bool Ended() const;
  // Signalled when the thread has ended; null when there is none.
  HANDLE handle() const { return thread_.get(); }

 private:
  static DWORD WINAPI Main(LPVOID body);
  ScopedHandle thread_;
};

}  // namespace zentalo::platform
