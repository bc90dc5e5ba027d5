/*
 * Passes the function to the new thread as a raw heap pointer: Start gives up ownership only once
 * the thread exists, and Main takes it back.
 */
#include "platform/worker_thread.h"

#include <memory>
#include <utility>

namespace zentalo::platform {

bool WorkerThread::Start(std::function<void()> body, int priority) {
  Join();
  auto owned = std::make_unique<std::function<void()>>(std::move(body));
  // Suspended until its priority is set, so it never runs at the wrong one.
  HANDLE thread = CreateThread(nullptr, 0, &WorkerThread::Main, owned.get(), CREATE_SUSPENDED, nullptr);
  // `owned` still holds the function here and frees it.
  if (thread == nullptr) return false;
  owned.release();  // the thread's now
  thread_.reset(thread);
  if (priority != THREAD_PRIORITY_NORMAL) SetThreadPriority(thread, priority);
  ResumeThread(thread);
  return true;
}

void WorkerThread::Join() {
  if (!thread_) return;
  WaitForSingleObject(thread_.get(), INFINITE);
  thread_.reset();
}

// The zero timeout polls without blocking.
bool WorkerThread::Ended() const { return !thread_ || WaitForSingleObject(thread_.get(), 0) == WAIT_OBJECT_0; }

DWORD WINAPI WorkerThread::Main(LPVOID body) {
  // Destroys the function on this thread, after it has returned.
  const std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(body));
  (*owned)();
  return 0;
}

}  // namespace zentalo::platform
