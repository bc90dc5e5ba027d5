#include "platform/message_box.h"
#include "platform/window.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentalo::platform {
namespace {

UINT ProbeRegisteredMessage() {
  static const UINT id = RegisterWindowMessageA("ZentaloWindowTestProbe");
  return id;
}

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
  LRESULT OnRegistered(WPARAM, LPARAM) {
    seen.push_back(ProbeRegisteredMessage());
    return 7;
  }
  void OnFinalDestroy() override { finalDestroyed = true; }
};

const MessageMapEntry<ProbeWindow> ProbeWindow::kMessageMap[] = {
    {WM_USER, &ProbeWindow::OnUser},
    {WM_CLOSE, &ProbeWindow::OnClose},
    OnRegisteredMessage<ProbeWindow>(&ProbeRegisteredMessage, &ProbeWindow::OnRegistered),
    {0, nullptr},
};

TEST(Window, MessageMapDispatchesAndFallsBackToDefault) {
  ProbeWindow window;
  ASSERT_TRUE(window.Create("ZentaloProbeWindow", "probe", WS_OVERLAPPEDWINDOW, 0, 0, 0, 100, 100));
  HWND hwnd = window.hwnd();
  ASSERT_NE(hwnd, nullptr);

  EXPECT_EQ(SendMessageA(hwnd, WM_USER, 2, 3), 5);
  // A registered message by its run-time number; message 0 never matches it.
  EXPECT_EQ(SendMessageA(hwnd, ProbeRegisteredMessage(), 0, 0), 7);
  SendMessageA(hwnd, WM_NULL, 0, 0);
  SendMessageA(hwnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(hwnd));
  // Unhandled: the default procedure answers WM_GETTEXT.
  char title[16] = {};
  EXPECT_EQ(GetWindowTextA(hwnd, title, sizeof title), 5);
  EXPECT_STREQ(title, "probe");
  EXPECT_EQ(window.seen, (std::vector<UINT>{WM_USER, ProbeRegisteredMessage(), WM_CLOSE}));

  window.Destroy();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(window.hwnd(), nullptr);
  EXPECT_TRUE(window.finalDestroyed);
}

// A window whose teardown handler matters: destroying the object must run it.
class TeardownWindow : public MessageMapped<TeardownWindow> {
 public:
  static const MessageMapEntry<TeardownWindow> kMessageMap[];
  explicit TeardownWindow(std::vector<std::string>& journal) : journal_(journal) {}
  ~TeardownWindow() override { Destroy(); }

 private:
  LRESULT OnDestroy(WPARAM, LPARAM) {
    journal_.push_back("OnDestroy");
    return 0;
  }
  std::vector<std::string>& journal_;
};

const MessageMapEntry<TeardownWindow> TeardownWindow::kMessageMap[] = {
    {WM_DESTROY, &TeardownWindow::OnDestroy},
    {0, nullptr},
};

TEST(Window, DerivedDestroyHandlerRunsWhenTheObjectGoesAway) {
  std::vector<std::string> journal;
  HWND hwnd = nullptr;
  {
    TeardownWindow window(journal);
    ASSERT_TRUE(window.Create("ZentaloTeardownWindow", "", WS_POPUP, 0, 0, 0, 10, 10));
    hwnd = window.hwnd();
  }
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(journal, std::vector<std::string>{"OnDestroy"});
}

// A parent routing commands by id and notifications by code, and a
// subclassed system control that handles its own reflected notification.
class RoutingParent : public MessageMapped<RoutingParent> {
 public:
  static const MessageMapEntry<RoutingParent> kMessageMap[];
  std::vector<std::string> seen;

 private:
  LRESULT OnFirst(WPARAM, LPARAM) {
    seen.push_back("first");
    return 0;
  }
  LRESULT OnSecondDoubleClick(WPARAM, LPARAM) {
    seen.push_back("second dblclk");
    return 0;
  }
  LRESULT OnListClick(WPARAM, LPARAM) {
    seen.push_back("list click");
    return 0;
  }
};

const MessageMapEntry<RoutingParent> RoutingParent::kMessageMap[] = {
    OnCommandId<RoutingParent>(101, &RoutingParent::OnFirst),
    OnControl<RoutingParent>(102, CBN_DBLCLK, &RoutingParent::OnSecondDoubleClick),
    OnNotify<RoutingParent>(7, NM_CLICK, &RoutingParent::OnListClick),
    {0, nullptr},
};

class SelfNotifyingList : public MessageMapped<SelfNotifyingList> {
 public:
  static const MessageMapEntry<SelfNotifyingList> kMessageMap[];
  int ownReturns = 0;

 private:
  LRESULT OnOwnReturn(WPARAM, LPARAM) {
    ++ownReturns;
    return 1;
  }
};

const MessageMapEntry<SelfNotifyingList> SelfNotifyingList::kMessageMap[] = {
    OnNotify<SelfNotifyingList>(7, NM_RETURN, &SelfNotifyingList::OnOwnReturn, kReflectBase + WM_NOTIFY),
    {0, nullptr},
};

TEST(Window, CommandsAndNotificationsRouteByIdAndCode) {
  RoutingParent parent;
  ASSERT_TRUE(parent.Create("ZentaloRoutingParent", "", WS_POPUP, 0, 0, 0, 200, 200));
  SelfNotifyingList list;
  // A system class through Create: the control exists and is bound.
  ASSERT_TRUE(list.Create(WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT, 0, 0, 0, 100, 100, parent.hwnd(),
                          reinterpret_cast<HMENU>(7)));
  ASSERT_NE(list.hwnd(), nullptr);
  EXPECT_EQ(Window::FromHandle(list.hwnd()), &list);
  // Subclassed: its own messages still reach the list view's procedure.
  EXPECT_EQ(SendMessageA(list.hwnd(), LVM_GETITEMCOUNT, 0, 0), 0);

  SendMessageA(parent.hwnd(), WM_COMMAND, MAKEWPARAM(101, 0), 0);
  SendMessageA(parent.hwnd(), WM_COMMAND, MAKEWPARAM(101, 1), 0);
  SendMessageA(parent.hwnd(), WM_COMMAND, MAKEWPARAM(102, CBN_SELCHANGE), 0);
  SendMessageA(parent.hwnd(), WM_COMMAND, MAKEWPARAM(102, CBN_DBLCLK), 0);
  SendMessageA(parent.hwnd(), WM_COMMAND, MAKEWPARAM(103, 0), 0);
  NMHDR click{list.hwnd(), 7, static_cast<UINT>(NM_CLICK)};
  SendMessageA(parent.hwnd(), WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&click));
  NMHDR enter{list.hwnd(), 7, static_cast<UINT>(NM_RETURN)};
  EXPECT_EQ(SendMessageA(parent.hwnd(), WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&enter)), 1);
  EXPECT_EQ(parent.seen, (std::vector<std::string>{"first", "first", "second dblclk", "list click"}));
  EXPECT_EQ(list.ownReturns, 1);

  HWND listHwnd = list.hwnd();
  parent.Destroy();
  EXPECT_FALSE(IsWindow(listHwnd));
  EXPECT_EQ(list.hwnd(), nullptr);
}

// An existing system control bound by subclassing, with a second subclass
// of someone else's on top: both see the messages, and ours routes by its
// map and passes the rest on to the control.
class EchoingEdit : public MessageMapped<EchoingEdit> {
 public:
  static const MessageMapEntry<EchoingEdit> kMessageMap[];

 private:
  LRESULT OnProbe(WPARAM w, LPARAM) { return static_cast<LRESULT>(w * 2); }
};

const MessageMapEntry<EchoingEdit> EchoingEdit::kMessageMap[] = {
    {WM_USER + 5, &EchoingEdit::OnProbe},
    {0, nullptr},
};

LRESULT CALLBACK CountingSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR counter) {
  if (message == WM_USER + 5) ++*reinterpret_cast<int*>(counter);
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

TEST(Window, SubclassesAnExistingControlBesideAnotherSubclass) {
  HWND edit = CreateWindowExA(0, "EDIT", "", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, GetModuleHandleA(nullptr),
                              nullptr);
  ASSERT_NE(edit, nullptr);
  int seen = 0;
  {
    EchoingEdit bound;
    ASSERT_TRUE(bound.Subclass(edit));
    EXPECT_FALSE(bound.Subclass(edit));  // bound already
    EchoingEdit other;
    EXPECT_FALSE(other.Subclass(edit));  // another object's
    ASSERT_TRUE(SetWindowSubclass(edit, &CountingSubclass, 1, reinterpret_cast<DWORD_PTR>(&seen)));
    EXPECT_EQ(SendMessageA(edit, WM_USER + 5, 21, 0), 42);
    EXPECT_EQ(seen, 1);
    // Unhandled: the edit's own procedure.
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("typed"));
    char text[16] = {};
    EXPECT_EQ(GetWindowTextA(edit, text, sizeof text), 5);
    EXPECT_STREQ(text, "typed");
    bound.Destroy();
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(bound.hwnd(), nullptr);
  }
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
