// The message-loop wait on a real window of this thread: what it keeps
// handling while it waits, and what ends it.
#include "platform/message_loop_wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/window.h"

namespace zentalo::platform {
namespace {

constexpr UINT kProbe = WM_APP + 1;
constexpr UINT kAbandon = WM_APP + 2;

class WaitProbe : public MessageMapped<WaitProbe> {
 public:
  static const MessageMapEntry<WaitProbe> kMessageMap[];
  std::vector<std::string> seen;
  MessageLoopWaits* waits = nullptr;

 private:
  LRESULT OnProbe(WPARAM w, LPARAM) {
    seen.push_back(w == 0 ? "posted" : "sent");
    return 0;
  }
  LRESULT OnTimer(WPARAM, LPARAM) {
    KillTimer(hwnd(), 1);
    seen.push_back("timer");
    return 0;
  }
  LRESULT OnAbandon(WPARAM, LPARAM) {
    seen.push_back("abandon");
    waits->AbandonAll();
    return 0;
  }
};

const MessageMapEntry<WaitProbe> WaitProbe::kMessageMap[] = {
    {kProbe, &WaitProbe::OnProbe},
    {WM_TIMER, &WaitProbe::OnTimer},
    {kAbandon, &WaitProbe::OnAbandon},
    {0, nullptr},
};

class MessageLoopWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(probe_.Create("ZentaloWaitProbe", "wait probe", WS_POPUP, 0, 0, 0, 10, 10));
  }
  void TearDown() override {
    probe_.Destroy();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  WaitProbe probe_;
};

TEST_F(MessageLoopWaitTest, PostedSentAndTimerMessagesAreHandledWhileWaiting) {
  PostMessageA(probe_.hwnd(), kProbe, 0, 0);
  SetTimer(probe_.hwnd(), 1, 50, nullptr);
  std::thread sender([hwnd = probe_.hwnd()] { SendMessageA(hwnd, kProbe, 1, 0); });
  const DWORD start = GetTickCount();
  EXPECT_EQ(WaitWithMessageLoop(nullptr, 500), WaitEnd::kTimedOut);
  EXPECT_GE(GetTickCount() - start, 490u);  // the tick count's granularity
  sender.join();
  std::sort(probe_.seen.begin(), probe_.seen.end());
  EXPECT_EQ(probe_.seen, (std::vector<std::string>{"posted", "sent", "timer"}));
}

TEST_F(MessageLoopWaitTest, WhatEndsAWait) {
  // A handle signalled by another thread (before or during the wait).
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::thread setter([event] { SetEvent(event); });
  EXPECT_EQ(WaitWithMessageLoop(event, 30000), WaitEnd::kSignalled);
  setter.join();
  // One signalled already ends it without waiting; an unusable one leaves
  // the time alone.
  EXPECT_EQ(WaitWithMessageLoop(event, 0), WaitEnd::kSignalled);
  CloseHandle(event);
  EXPECT_EQ(WaitWithMessageLoop(event, 50), WaitEnd::kTimedOut);

  // A stop condition that a handled message makes true.
  bool flag = false;
  std::thread poster([hwnd = probe_.hwnd()] { PostMessageA(hwnd, kProbe, 0, 0); });
  EXPECT_EQ(WaitWithMessageLoop(nullptr, 30000, [&] { return !probe_.seen.empty() && (flag = true); }),
            WaitEnd::kStopped);
  poster.join();
  EXPECT_TRUE(flag);

  // WM_QUIT ends the wait and stays queued for the outer loop.
  PostQuitMessage(3);
  EXPECT_EQ(WaitWithMessageLoop(nullptr, 30000), WaitEnd::kQuit);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessageLoopWaitTest, AbandoningEndsTheWaitUnderWayAndEveryLaterOne) {
  MessageLoopWaits waits;
  probe_.waits = &waits;
  EXPECT_TRUE(waits.Pause(10));
  PostMessageA(probe_.hwnd(), kAbandon, 0, 0);
  EXPECT_FALSE(waits.Pause(30000));
  EXPECT_TRUE(waits.abandoned());
  // Later waits end at once, leaving the queue alone.
  PostMessageA(probe_.hwnd(), kProbe, 0, 0);
  EXPECT_EQ(waits.Wait(nullptr, 30000), WaitEnd::kStopped);
  EXPECT_EQ(probe_.seen, std::vector<std::string>{"abandon"});
}

}  // namespace
}  // namespace zentalo::platform
