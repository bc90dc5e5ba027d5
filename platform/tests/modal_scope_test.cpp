#include "platform/modal_scope.h"

#include <gtest/gtest.h>

#include "platform/message_box.h"

namespace zentalo::platform {
namespace {

TEST(ModalScope, CountsNestedModalLoopsOfTheThread) {
  EXPECT_FALSE(ModalScope::Running());
  {
    const ModalScope outer;
    EXPECT_TRUE(ModalScope::Running());
    {
      const ModalScope inner;
      EXPECT_TRUE(ModalScope::Running());
    }
    EXPECT_TRUE(ModalScope::Running());
  }
  EXPECT_FALSE(ModalScope::Running());
}

// Cancels the thread's dialogs once the message box has come up, from
// inside its own loop, as a command arriving meanwhile would.
bool g_runningInside = false;
void CALLBACK CancelOnceShown(HWND, UINT, UINT_PTR timer, DWORD) {
  if (FindWindowA("#32770", "ModalScopeTest") == nullptr) return;
  KillTimer(nullptr, timer);
  g_runningInside = ModalScope::Running();
  CancelModalDialogs();
}

TEST(CancelModalDialogs, EndsARealMessageBoxWithNoButtonsAnswer) {
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, &CancelOnceShown);
  ASSERT_NE(timer, 0u);
  const int answer = ShowMessageBox(nullptr, "Delete?", "ModalScopeTest", MB_YESNO);
  KillTimer(nullptr, timer);
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(g_runningInside);
  EXPECT_FALSE(ModalScope::Running());
}

}  // namespace
}  // namespace zentalo::platform
