// softphone-sim: a stand-in for the magicJack softphone with the windows,
// styles, widgets and messages the companion and keyrelay rely on, driven
// through a hidden control window (see sim_control.h).
//
//   softphone-sim.exe [--journal <file>]   start, or bring the running one
//                                          back on screen (the "relaunch"
//                                          command)
//   softphone-sim.exe <command> [args]     drive the running one
//
// The journal gets one line per keypad press: the widget's title.
#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/command_text.h"
#include "common/protocol/softphone_interface.h"
#include "platform/application.h"
#include "platform/file_system.h"
#include "platform/text_edge.h"
#include "platform/window.h"
#include "tools/softphone-sim/sim_control.h"

namespace {

namespace sp = zentalo::softphone;
using zentalo::platform::MessageMapEntry;
using zentalo::platform::MessageMapped;
using zentalo::platform::Window;

std::string g_journalPath;

void AppendToJournal(const std::string& line) {
  if (g_journalPath.empty()) return;
  zentalo::platform::AppendToFile(g_journalPath, line + "\n", false);
}

// Through the wide call, so that a journal in a folder named in any script,
// or a ring's name in any script, arrives whole.
std::vector<std::string> Arguments() {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; wide != nullptr && i < count; ++i) args.push_back(zentalo::platform::Narrow(wide[i]));
  LocalFree(wide);
  return args;
}

std::string TextOf(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

bool IsKeypadTitle(const std::string& title) {
  const int id = std::atoi(title.c_str());
  return std::to_string(id) == title && id >= sp::kFirstKeypadWidget && id <= sp::kLastKeypadWidget;
}

// A child "QWidget" that shows its title. A real click makes the system
// notify the parent; a posted WM_LBUTTONDOWN does not, so the widget does it.
class Widget : public MessageMapped<Widget> {
 public:
  static const MessageMapEntry<Widget> kMessageMap[];

 private:
  LRESULT OnLeftButtonDown(WPARAM, LPARAM lParam) {
    POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    const HWND parent = GetParent(hwnd());
    MapWindowPoints(hwnd(), parent, &at, 1);
    SendMessageA(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_LBUTTONDOWN, 0), MAKELPARAM(at.x, at.y));
    const std::string title = TextOf(hwnd());
    if (IsKeypadTitle(title)) AppendToJournal(title);
    return 0;
  }
  LRESULT OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd(), &paint);
    RECT area;
    GetClientRect(hwnd(), &area);
    const std::string title = TextOf(hwnd());
    DrawTextA(dc, title.c_str(), -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    FrameRect(dc, &area, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    EndPaint(hwnd(), &paint);
    return 0;
  }
};

const MessageMapEntry<Widget> Widget::kMessageMap[] = {
    {WM_LBUTTONDOWN, &Widget::OnLeftButtonDown},
    {WM_PAINT, &Widget::OnPaint},
    {0, nullptr},
};

class SoftphoneWindow : public MessageMapped<SoftphoneWindow> {
 public:
  static const MessageMapEntry<SoftphoneWindow> kMessageMap[];

  bool CreateWithWidgets() {
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
    if (!Create(sp::kWindowClass, sp::kWindowTitle, style, 0, kLeft, kTop, 260, 330)) return false;
    // Keypad 1-9, 0, *, # in a 3x4 grid, then the contacts and stop widgets.
    std::vector<std::string> titles;
    for (int id = sp::kFirstKeypadWidget; id <= sp::kLastKeypadWidget; ++id) titles.push_back(std::to_string(id));
    titles.push_back(sp::kContactsWidget);
    titles.push_back(sp::kStopWidget);
    for (std::size_t i = 0; i < titles.size(); ++i) {
      auto widget = std::make_unique<Widget>();
      const int x = 10 + static_cast<int>(i % 3) * 80;
      const int y = 10 + static_cast<int>(i / 3) * 50;
      if (!widget->Create(sp::kWidgetClass, titles[i].c_str(), WS_CHILD | WS_VISIBLE, 0, x, y, 70, 40, hwnd())) {
        return false;
      }
      widgets_.push_back(std::move(widget));
    }
    // Like a real softphone that nobody touches, its thread then takes no
    // message from its queue until something is posted to it.
    return true;
  }

  void BringOnScreen() {
    stayOffScreen_ = false;
    SetWindowPos(hwnd(), HWND_TOP, kLeft, kTop, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    ShowWindow(hwnd(), SW_RESTORE);
    SetForegroundWindow(hwnd());
  }

  // Opening the executable again: back on screen, unless it was told to
  // stay away (a softphone slow to come back).
  void Relaunch() {
    if (!stayOffScreen_) BringOnScreen();
  }

  void MoveOffScreen(bool stay) {
    stayOffScreen_ = stay;
    RECT box;
    GetWindowRect(hwnd(), &box);
    SetWindowPos(hwnd(), nullptr, box.left, -2000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  bool Click(const std::string& title) {
    const HWND widget = FindWindowExA(hwnd(), nullptr, sp::kWidgetClass, title.c_str());
    if (widget == nullptr) return false;
    PostMessageA(widget, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageA(widget, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    return true;
  }

 private:
  static constexpr int kLeft = 100;
  static constexpr int kTop = 100;

  LRESULT OnDestroy(WPARAM, LPARAM) {
    PostQuitMessage(0);
    return 0;
  }

  std::vector<std::unique_ptr<Widget>> widgets_;
  bool stayOffScreen_ = false;
};

const MessageMapEntry<SoftphoneWindow> SoftphoneWindow::kMessageMap[] = {
    {WM_DESTROY, &SoftphoneWindow::OnDestroy},
    {0, nullptr},
};

// The caller pop-up: no title, popup without minimize box and system menu;
// its third child shows the name (or the number alone), its fourth the number.
class CallWindow : public MessageMapped<CallWindow> {
 public:
  static const MessageMapEntry<CallWindow> kMessageMap[];

  bool CreateFor(const std::string& name, const std::string& number, bool large) {
    const int width = large ? sp::kCallWindowLargeWidth : sp::kCallWindowSmallWidth;
    const int height = large ? sp::kCallWindowLargeHeight : sp::kCallWindowSmallHeight;
    if (!Create(sp::kWindowClass, "", WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST, 600, 500, width, height)) return false;
    const std::string texts[4] = {"", "Incoming call", name.empty() ? number : name, name.empty() ? "" : number};
    for (int i = 0; i < 4; ++i) {
      auto child = std::make_unique<Widget>();
      if (!child->Create(sp::kWidgetClass, texts[i].c_str(), WS_CHILD | WS_VISIBLE, 0, 10, 5 + i * 28, width - 20, 24,
                         hwnd())) {
        return false;
      }
      children_.push_back(std::move(child));
    }
    return true;
  }

 private:
  std::vector<std::unique_ptr<Widget>> children_;
};

const MessageMapEntry<CallWindow> CallWindow::kMessageMap[] = {{0, nullptr}};

class ControlWindow : public MessageMapped<ControlWindow> {
 public:
  static const MessageMapEntry<ControlWindow> kMessageMap[];

  SoftphoneWindow softphone;
  HWND handsetDriver = nullptr;
  std::unique_ptr<CallWindow> call;

 private:
  LRESULT OnCopyData(WPARAM, LPARAM lParam) {
    const COPYDATASTRUCT* block = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (block == nullptr) return 0;
    const std::vector<std::string> fields =
        zentalo::sim::SplitFields(zentalo::ReadCommandBlock(block->lpData, block->cbData));
    return Carry(fields) ? 1 : 0;
  }

  bool Carry(const std::vector<std::string>& f) {
    const std::string& verb = f[0];
    if (verb == "show" && f.size() == 1) {
      softphone.BringOnScreen();
    } else if (verb == "relaunch" && f.size() == 1) {
      softphone.Relaunch();
    } else if (verb == "offscreen" && (f.size() == 1 || (f.size() == 2 && f[1] == "stay"))) {
      softphone.MoveOffScreen(f.size() == 2);
    } else if (verb == "ring" && (f.size() == 3 || (f.size() == 4 && f[3] == "large"))) {
      call = std::make_unique<CallWindow>();
      return call->CreateFor(f[1], f[2], f.size() == 4);
    } else if (verb == "hangup" && f.size() == 1) {
      call.reset();
    } else if (verb == "key" && f.size() == 2) {
      PostMessageA(handsetDriver, sp::kHandsetKeyMessage, static_cast<WPARAM>(std::strtoul(f[1].c_str(), nullptr, 0)), 0);
    } else if (verb == "click" && f.size() == 2) {
      return softphone.Click(f[1]);
    } else if (verb == "quit" && f.size() == 1) {
      call.reset();
      PostMessageA(softphone.hwnd(), WM_CLOSE, 0, 0);
    } else {
      return false;
    }
    return true;
  }
};

const MessageMapEntry<ControlWindow> ControlWindow::kMessageMap[] = {
    {WM_COPYDATA, &ControlWindow::OnCopyData},
    {0, nullptr},
};

int RunSoftphone() {
  ControlWindow control;
  if (!control.softphone.CreateWithWidgets()) return 1;
  control.handsetDriver = CreateWindowExA(0, sp::kHandsetDriverClass, sp::kHandsetDriverTitle, WS_POPUP, 0, 0, 0, 0,
                                          nullptr, nullptr, zentalo::platform::Application::Instance(), nullptr);
  if (control.handsetDriver == nullptr) return 1;
  // Last: whoever finds the control window finds the softphone complete.
  if (!control.Create(zentalo::sim::kControlWindowClass, "softphone-sim control", WS_POPUP, 0, 0, 0, 0, 0)) return 1;
  const int result = zentalo::platform::Application::RunMessageLoop();
  DestroyWindow(control.handsetDriver);
  return result;
}

}  // namespace

int main() {
  std::vector<std::string> args = Arguments();
  if (args.size() == 2 && args[0] == "--journal") {
    g_journalPath = args[1];
    args.clear();
  }
  if (!args.empty()) return zentalo::sim::SendSimCommand(args) ? 0 : 1;
  // Opening the executable again brings the running softphone back.
  if (zentalo::sim::FindControlWindow() != nullptr) return zentalo::sim::SendSimCommand({"relaunch"}) ? 0 : 1;
  return RunSoftphone();
}
