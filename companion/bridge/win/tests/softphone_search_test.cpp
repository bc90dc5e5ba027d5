// The poll timer's tick on real windows of this process: which window is
// held, when keyrelay is asked to hook it, and what is logged.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "common/protocol/softphone_interface.h"
#include "companion/bridge/win/device_backend.h"
#include "companion/bridge/win/softphone_search.h"
#include "keyrelay/keyrelay.h"

namespace zentalo::bridge {
namespace {

class TopLevelWindow {
 public:
  TopLevelWindow(const char* className, const char* title, DWORD style) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    RegisterClassA(&wc);  // fails harmlessly for classes that exist
    window_ = CreateWindowExA(0, className, title, style, 0, 0, 50, 50, nullptr, nullptr, GetModuleHandleA(nullptr),
                              nullptr);
  }
  ~TopLevelWindow() { DestroyWindow(window_); }
  HWND hwnd() const { return window_; }

 private:
  HWND window_;
};

constexpr DWORD kSoftphoneStyle = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;

struct Tick {
  std::vector<HWND> held;
  std::vector<std::string> log;
  std::vector<int> waits;
  // The real keyrelay hooking, its waits recorded instead of waited.
  SoftphoneHooking hooking = KeyrelayHooking(false, [this](int ms) {
    waits.push_back(ms);
    return true;
  });
  HWND Run(HWND notify, HWND previous) {
    return PollSoftphone(
        notify, previous, hooking, [&](HWND w) { held.push_back(w); }, [&](const std::string& e) { log.push_back(e); });
  }
};

TEST(SoftphoneSearch, HoldsHooksAndDropsTheSoftphoneWindow) {
  TopLevelWindow notify("Static", "notify", WS_POPUP);
  {
    // No softphone at all: nothing held, nothing hooked.
    Tick tick;
    EXPECT_EQ(tick.Run(notify.hwnd(), nullptr), nullptr);
    EXPECT_TRUE(tick.held.empty());
    EXPECT_TRUE(tick.log.empty());
  }
  TopLevelWindow softphone(softphone::kWindowClass, softphone::kWindowTitle, kSoftphoneStyle);
  TopLevelWindow decoy(softphone::kWindowClass, softphone::kWindowTitle, WS_POPUP | WS_SYSMENU);
  ASSERT_EQ(FindSoftphoneWindow(), softphone.hwnd());
  {
    // A new window is held first, then hooked: "Hok".
    Tick tick;
    EXPECT_EQ(tick.Run(notify.hwnd(), nullptr), softphone.hwnd());
    EXPECT_EQ(tick.held, std::vector<HWND>{softphone.hwnd()});
    EXPECT_EQ(tick.log, std::vector<std::string>{"Hok"});
    EXPECT_TRUE(tick.waits.empty());
  }
  {
    // The same window again: nothing to do.
    Tick tick;
    EXPECT_EQ(tick.Run(notify.hwnd(), softphone.hwnd()), softphone.hwnd());
    EXPECT_TRUE(tick.held.empty());
    EXPECT_TRUE(tick.log.empty());
  }
  clearMyHook(0);
}

TEST(SoftphoneSearch, ARefusedHookIsTriedTenTimesThenDroppedOrStoppedWhenClosing) {
  TopLevelWindow notify("Static", "notify", WS_POPUP);
  TopLevelWindow softphone(softphone::kWindowClass, softphone::kWindowTitle, kSoftphoneStyle);
  {
    // The failing-hook stand-in: ten tries, a wait after each, then the
    // window is dropped and "Hretry" logged.
    Tick tick;
    int tries = 0;
    const auto install = KeyrelayHooking(true, nullptr).install;
    tick.hooking.install = [&](HWND n, HWND w) {
      ++tries;
      return install(n, w);
    };
    EXPECT_EQ(tick.Run(notify.hwnd(), nullptr), nullptr);
    EXPECT_EQ(tries, 10);
    EXPECT_EQ(tick.waits, std::vector<int>(10, 1000));
    EXPECT_EQ(tick.held, (std::vector<HWND>{softphone.hwnd(), nullptr}));
    EXPECT_EQ(tick.log, std::vector<std::string>{"Hretry"});
  }
  {
    // Closing during the waits: no more tries, nothing held, nothing logged.
    Tick tick;
    tick.hooking.install = [](HWND, HWND) { return false; };
    tick.hooking.wait = [&](int ms) {
      tick.waits.push_back(ms);
      return tick.waits.size() < 3;
    };
    EXPECT_EQ(tick.Run(notify.hwnd(), nullptr), nullptr);
    EXPECT_EQ(tick.waits.size(), 3u);
    EXPECT_EQ(tick.held, (std::vector<HWND>{softphone.hwnd(), nullptr}));
    EXPECT_TRUE(tick.log.empty());
  }
}

TEST(SoftphoneSearch, TheHandsetDriverWindowKeepsAVanishedSoftphoneHeld) {
  const HWND gone = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
  {
    TopLevelWindow driver(softphone::kHandsetDriverClass, softphone::kHandsetDriverTitle, WS_POPUP);
    Tick tick;
    EXPECT_EQ(tick.Run(nullptr, gone), gone);
    EXPECT_TRUE(tick.held.empty());
  }
  Tick tick;
  EXPECT_EQ(tick.Run(nullptr, gone), nullptr);
  EXPECT_EQ(tick.held, std::vector<HWND>{nullptr});
  EXPECT_TRUE(tick.log.empty());
}

TEST(DeviceBackend, TheRealBackendAnswersUnderThisSystem) {
  // Without a device file the real SetupAPI/HID backend runs; its lists can
  // be obtained even where no telephone is present.
  const auto layer = CreateDeviceLayer(std::string());
  std::vector<std::string> paths;
  EXPECT_TRUE(layer->ListHidInterfaces(paths));
  EXPECT_TRUE(layer->ListUsbDeviceInterfaces(paths));
  EXPECT_EQ(layer->Open("\\\\?\\no#such#device"), kNoDevice);
}

}  // namespace
}  // namespace zentalo::bridge
