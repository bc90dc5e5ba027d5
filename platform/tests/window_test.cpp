#include "platform/message_box.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentalo::platform {
namespace {

class ProbeWindow : public MessageMapped<ProbeWindow> {
 public:
  static const MessageMapEntry<ProbeWindow> kMessageMap[];
  std::vector<UINT> seen;
  bool finalDestroyed = false;

 private:
  LRESULT OnUser(WPARAM w, LPARAM l) {
    seen.push_back(WM_USER);
    return static_cast<LRESULT>(w + l);
  }
  LRESULT OnClose(WPARAM, LPARAM) {
    seen.push_back(WM_CLOSE);  // swallowed: the window stays
    return 0;
  }
  void OnFinalDestroy() override { finalDestroyed = true; }
};

const MessageMapEntry<ProbeWindow> ProbeWindow::kMessageMap[] = {
    {WM_USER, &ProbeWindow::OnUser},
    {WM_CLOSE, &ProbeWindow::OnClose},
    {0, nullptr},
};

TEST(Window, MessageMapDispatchesAndFallsBackToDefault) {
  ProbeWindow window;
  ASSERT_TRUE(window.Create("ZentaloProbeWindow", "probe", WS_OVERLAPPEDWINDOW, 0, 0, 0, 100, 100));
  HWND hwnd = window.hwnd();
  ASSERT_NE(hwnd, nullptr);

  EXPECT_EQ(SendMessageA(hwnd, WM_USER, 2, 3), 5);
  SendMessageA(hwnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(hwnd));
  // Unhandled: the default procedure answers WM_GETTEXT.
  char title[16] = {};
  EXPECT_EQ(GetWindowTextA(hwnd, title, sizeof title), 5);
  EXPECT_STREQ(title, "probe");
  EXPECT_EQ(window.seen, (std::vector<UINT>{WM_USER, WM_CLOSE}));

  window.Destroy();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(window.hwnd(), nullptr);
  EXPECT_TRUE(window.finalDestroyed);
}

std::vector<std::string> g_shown;
int RecordingHandler(HWND, const std::string& text, const std::string& caption, UINT) {
  g_shown.push_back(caption + "|" + text);
  return IDOK;
}

TEST(MessageBox, HandlerCanBeReplacedAndRestored) {
  MessageBoxHandler previous = SetMessageBoxHandler(&RecordingHandler);
  EXPECT_EQ(ShowMessageBox(nullptr, "text", "Caption"), IDOK);
  EXPECT_EQ(SetMessageBoxHandler(previous), &RecordingHandler);
  EXPECT_EQ(g_shown, (std::vector<std::string>{"Caption|text"}));
}

}  // namespace
}  // namespace zentalo::platform
