#include "platform/worker_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace zentalo::platform {
namespace {

TEST(WorkerThread, RunsItsFunctionAndTellsWhenItHasEnded) {
  WorkerThread thread;
  EXPECT_TRUE(thread.Ended());  // none started
  EXPECT_EQ(thread.handle(), nullptr);

  ScopedHandle release(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  std::atomic<DWORD> ranOn{0};
  ASSERT_TRUE(thread.Start([&] {
    ranOn = GetCurrentThreadId();
    WaitForSingleObject(release.get(), INFINITE);
  }));
  EXPECT_FALSE(thread.Ended());
  SetEvent(release.get());
  thread.Join();
  EXPECT_TRUE(thread.Ended());
  EXPECT_NE(ranOn.load(), 0u);
  EXPECT_NE(ranOn.load(), GetCurrentThreadId());
}

TEST(WorkerThread, GoingAwayWaitsForTheThread) {
  std::atomic<bool> finished{false};
  ScopedHandle started(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  {
    WorkerThread thread;
    ASSERT_TRUE(thread.Start([&] {
      SetEvent(started.get());
      // Still running while the test leaves the scope: its last step
      // comes after a yield.
      SwitchToThread();
      finished = true;
    }));
    WaitForSingleObject(started.get(), INFINITE);
  }
  EXPECT_TRUE(finished);
}

TEST(WorkerThread, ADetachedThreadKeepsItsFunction) {
  auto shared = std::make_shared<std::atomic<int>>(0);
  ScopedHandle release(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  ScopedHandle done(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  {
    WorkerThread thread;
    ASSERT_TRUE(thread.Start([shared, &release, &done] {
      WaitForSingleObject(release.get(), INFINITE);
      *shared = 7;
      SetEvent(done.get());
    }));
    thread.Detach();
    EXPECT_EQ(thread.handle(), nullptr);
  }
  SetEvent(release.get());
  ASSERT_EQ(WaitForSingleObject(done.get(), 15000), WAIT_OBJECT_0);
  EXPECT_EQ(*shared, 7);
}

}  // namespace
}  // namespace zentalo::platform
