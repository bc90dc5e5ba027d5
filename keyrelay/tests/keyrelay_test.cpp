// keyrelay.dll set from this process on the simulated softphone's thread:
// the library must be loaded into the softphone's process, share its hook
// state with this one, and report back to a call status window here.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/protocol/softphone_interface.h"
#include "common/win/command_channel.h"
#include "keyrelay/keyrelay.h"
#include "tests/support/child_process.h"
#include "tests/support/test_files.h"
#include "tests/support/wait.h"
#include "tools/softphone-sim/sim_control.h"

namespace zentalo::testing {
namespace {

int Handle32(HWND window) { return static_cast<int>(reinterpret_cast<std::intptr_t>(window)); }

// A "#32770" window titled like the companion's call status window that
// records every command text it receives and the wParam it came with.
class CommandRecorder {
 public:
  CommandRecorder() {
    window_ = CreateWindowExA(0, protocol::kCallStatusWindowClass, protocol::kCallStatusWindowTitle, WS_POPUP, 0, 0, 10, 10,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CommandRecorder::Proc)));
  }
  ~CommandRecorder() { DestroyWindow(window_); }
  HWND hwnd() const { return window_; }
  std::vector<std::string> texts;
  std::vector<WPARAM> senders;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CommandRecorder*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (message == WM_COPYDATA) {
      self->texts.push_back(ReadCommandText(lParam));
      self->senders.push_back(wParam);
      return TRUE;
    }
    return CallWindowProcA(self->previous_, hwnd, message, wParam, lParam);
  }
  HWND window_ = nullptr;
  WNDPROC previous_ = nullptr;
};

HWND FindSoftphone() { return FindWindowA(softphone::kWindowClass, softphone::kWindowTitle); }

// One simulated softphone serves the whole suite (every Wine start costs
// time); a test that ends it leaves the next one to start another.
class KeyRelay : public ::testing::Test {
 protected:
  static void TearDownTestSuite() {
    if (sim_.IsRunning()) QuitSoftphone();
  }
  void SetUp() override {
    simPath_ = BinaryFolder() + "softphone-sim.exe";
    if (!sim_.IsRunning()) StartSoftphone();
    softphone_ = FindSoftphone();
  }
  void TearDown() override { clearMyHook(0); }
  // Ends the softphone once it has handled everything posted to it, so no
  // click of this test can reach the next one. Pumps meanwhile: reports are
  // sent synchronously, so once it has ended every report is recorded.
  static void QuitSoftphone() {
    ASSERT_TRUE(sim::SendSimCommand({"quit"}));
    ASSERT_TRUE(WaitUntil([] { return !sim_.IsRunning(); }));
  }
  void StartSoftphone() {
    ASSERT_TRUE(sim_.Start(simPath_, ""));
    ASSERT_TRUE(WaitUntil([] { return FindSoftphone() != nullptr && sim::FindControlWindow() != nullptr; }));
    softphone_ = FindSoftphone();
  }
  // Hooks the softphone and waits for the attachment report.
  void Hook() {
    recorder_.texts.clear();
    ASSERT_EQ(setMyHook(Handle32(recorder_.hwnd()), Handle32(softphone_)), 1);
    // Any message the softphone's thread takes runs the get-message hook.
    PostMessageA(softphone_, WM_NULL, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !recorder_.texts.empty(); }));
    ASSERT_EQ(recorder_.texts.front(), "FILEPATH " + simPath_);
    recorder_.texts.clear();
  }
  // Drives the softphone, then waits for `expected` as the next commands.
  void ExpectAfter(const std::vector<std::string>& command, const std::vector<std::string>& expected) {
    recorder_.texts.clear();
    ASSERT_TRUE(sim::SendSimCommand(command)) << command[0];
    WaitUntil([&] { return recorder_.texts.size() >= expected.size(); }, std::chrono::seconds(5));
    EXPECT_EQ(recorder_.texts, expected) << command[0] << " " << (command.size() > 1 ? command[1] : "");
  }

  void ExpectAfterMarker(std::vector<std::string> expected) {
    ASSERT_TRUE(sim::SendSimCommand({"click", softphone::kContactsWidget}));
    expected.push_back("OPENCONTACTS");
    WaitUntil([&] { return recorder_.texts.size() >= expected.size(); }, std::chrono::seconds(5));
    EXPECT_EQ(recorder_.texts, expected);
  }

  static ChildProcess sim_;
  std::string simPath_;
  HWND softphone_ = nullptr;
  CommandRecorder recorder_;
};

ChildProcess KeyRelay::sim_;

TEST_F(KeyRelay, ReportsAttachmentFromInsideTheSoftphoneWithTheSoftphoneWindowAsSender) {
  ASSERT_EQ(setMyHook(Handle32(recorder_.hwnd()), Handle32(softphone_)), 1);
  PostMessageA(softphone_, WM_NULL, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !recorder_.texts.empty(); }));
  EXPECT_EQ(recorder_.texts, std::vector<std::string>{"FILEPATH " + simPath_});
  EXPECT_EQ(recorder_.senders.front(), reinterpret_cast<WPARAM>(softphone_));
}

TEST_F(KeyRelay, RelaysHangUpStopAndContactsAndNothingElse) {
  Hook();
  struct Case {
    std::vector<std::string> command;
    std::vector<std::string> expected;
  };
  // "Nothing" is shown by the next case's command arriving alone: the
  // softphone's thread handles its queue in order.
  const Case cases[] = {
      {{"key", "142"}, {}},
      {{"click", "8808"}, {"OPENCONTACTS"}},
      {{"key", "143"}, {"STOPDIALING"}},
      {{"click", "1027"}, {}},
      {{"click", "1006"}, {"STOPDIALING"}},
      {{"key", "0x18F"}, {"STOPDIALING"}},  // only the low byte is the key code
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    ASSERT_TRUE(sim::SendSimCommand(c.command)) << c.command[0];
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
  }
  // A final marker: anything a "nothing" case sent would show up before it.
  ExpectAfterMarker(expected);
}

TEST_F(KeyRelay, RelaunchOpensTheSoftphonePathWhichBringsItBackOnScreen) {
  Hook();
  ASSERT_TRUE(sim::SendSimCommand({"offscreen"}));
  RECT box{};
  ASSERT_TRUE(WaitUntil([&] { return GetWindowRect(softphone_, &box) && box.top < 0; }));
  PostMessageA(softphone_, softphone::kRelaunchMessage, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return GetWindowRect(softphone_, &box) && box.top >= 0; }));
}

TEST_F(KeyRelay, RefusesNullWindowsAndStaysUninstalled) {
  EXPECT_EQ(setMyHook(Handle32(recorder_.hwnd()), 0), 0);
  EXPECT_EQ(setMyHook(0, Handle32(softphone_)), 0);
  EXPECT_EQ(clearMyHook(0), 1);
  // Nothing is installed: driving the softphone reports nothing.
  ASSERT_TRUE(sim::SendSimCommand({"key", "143"}));
  ASSERT_TRUE(sim::SendSimCommand({"click", "8808"}));
  QuitSoftphone();
  EXPECT_TRUE(recorder_.texts.empty());
}

TEST_F(KeyRelay, ClearMyHookStopsTheReports) {
  Hook();
  EXPECT_EQ(clearMyHook(0), 1);
  ASSERT_TRUE(sim::SendSimCommand({"click", "8808"}));
  QuitSoftphone();
  EXPECT_TRUE(recorder_.texts.empty());
}

TEST_F(KeyRelay, ARestartedSoftphoneIsAttachedAgain) {
  Hook();
  QuitSoftphone();
  StartSoftphone();
  Hook();
  ExpectAfter({"key", "143"}, {"STOPDIALING"});
}

TEST_F(KeyRelay, AnOldSoftphoneEndingDoesNotWipeTheNewHook) {
  Hook();
  // The successor is a window of this test's own thread; hooking it moves
  // the shared state away from the running softphone.
  CommandRecorder successor;
  ASSERT_EQ(setMyHook(Handle32(recorder_.hwnd()), Handle32(successor.hwnd())), 1);
  PostMessageA(successor.hwnd(), WM_NULL, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !recorder_.texts.empty(); }));  // its FILEPATH
  QuitSoftphone();

  recorder_.texts.clear();
  PostMessageA(successor.hwnd(), softphone::kHandsetKeyMessage, softphone::kHangUpKeyCode, 0);
  EXPECT_TRUE(WaitUntil([&] { return !recorder_.texts.empty(); }, std::chrono::seconds(5)));
  EXPECT_EQ(recorder_.texts, std::vector<std::string>{"STOPDIALING"});
}

}  // namespace
}  // namespace zentalo::testing
