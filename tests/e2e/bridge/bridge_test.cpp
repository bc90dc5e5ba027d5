// The real ZentaloPlugin.exe and keyrelay.dll with the simulated softphone
// and telephone: discovery and hooking, reports from inside the softphone,
// and the telephone arriving and leaving.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/protocol/softphone_interface.h"
#include "common/win/command_channel.h"
#include "tests/support/child_process.h"
#include "tests/support/companion_installation.h"
#include "tests/support/companion_log_reader.h"
#include "tests/support/simulated_softphone.h"
#include "tests/support/test_files.h"
#include "tests/support/wait.h"
#include "tools/softphone-sim/sim_control.h"

namespace zentalo::testing {
namespace {

HWND FindSoftphone() { return FindWindowA(softphone::kWindowClass, softphone::kWindowTitle); }

// A window that looks like the softphone's but lacks the minimize box,
// above the real one in z-order: the search must pass it over.
class DecoyWindow {
 public:
  DecoyWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = softphone::kWindowClass;
    RegisterClassA(&wc);
    window_ = CreateWindowExA(0, softphone::kWindowClass, softphone::kWindowTitle, WS_POPUP | WS_SYSMENU | WS_VISIBLE,
                              50, 50, 100, 100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  }
  ~DecoyWindow() { DestroyWindow(window_); }
  HWND hwnd() const { return window_; }

 private:
  HWND window_ = nullptr;
};

TEST(SoftphoneBridge, FindsHooksAndRehooksTheSoftphone) {
  SimulatedSoftphone softphone;
  ASSERT_TRUE(softphone.Start());
  DecoyWindow decoy;
  ASSERT_EQ(FindSoftphone(), decoy.hwnd());  // the walk starts at the decoy
  CompanionInstallation companion;
  ASSERT_TRUE(companion.Start());

  // The simulated softphone takes no message while nobody touches it, like
  // an idle real one: the companion wakes it once hooked, so that keyrelay
  // reports the attachment at once.
  const std::string attached = "DialerAttached: " + SimulatedSoftphone::Path();
  ASSERT_TRUE(companion.log().WaitForCount(attached, 1)) << ::testing::PrintToString(companion.log().Events());
  std::vector<std::string> events = companion.log().Events();
  const auto hooked = std::find(events.begin(), events.end(), "Hok");
  ASSERT_NE(hooked, events.end());
  EXPECT_LT(hooked, std::find(events.begin(), events.end(), attached));

  // The relaunch request reaches keyrelay inside the softphone, which opens
  // the softphone's executable again: that brings the window back.
  ASSERT_TRUE(sim::SendSimCommand({"offscreen"}));
  HWND window = FindWindowExA(nullptr, decoy.hwnd(), softphone::kWindowClass, softphone::kWindowTitle);
  ASSERT_NE(window, nullptr);
  RECT box{};
  ASSERT_TRUE(WaitUntil([&] { return GetWindowRect(window, &box) && box.top < 0; }));
  PostMessageA(window, softphone::kRelaunchMessage, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return GetWindowRect(window, &box) && box.top >= 0; }));

  // A restarted softphone is a new window: hooked and attached again.
  ASSERT_TRUE(softphone.Quit());
  ASSERT_TRUE(softphone.Start());
  EXPECT_TRUE(companion.log().WaitForCount("Hok", 2));
  EXPECT_TRUE(companion.log().WaitForCount(attached, 2));
  EXPECT_EQ(companion.log().Count("Hretry"), 0u);
  ASSERT_TRUE(companion.Close());
}

TEST(SoftphoneBridge, TelephoneIsLookedForOnlyWhileTheSoftphoneIsHeld) {
  CompanionInstallation companion;
  ASSERT_TRUE(companion.PlugDevices("hid 06e6 c200 33 AB12345678\n"));
  ASSERT_TRUE(companion.Start());
  ASSERT_TRUE(companion.log().WaitForCount("ProgramStart", 1));
  // Longer than a scan period: with no softphone there is no scan.
  EXPECT_FALSE(WaitUntil([&] { return companion.log().Count("SerialNumberFound") > 0; }, std::chrono::milliseconds(4000)));

  SimulatedSoftphone softphone;
  ASSERT_TRUE(softphone.Start());
  ASSERT_TRUE(companion.log().WaitForCount("DeviceAdded", 1));
  const std::string found = companion.log().LastLineOf("SerialNumberFound");
  EXPECT_EQ(FieldOf(found, "sn"), "ab12345678");
  EXPECT_EQ(FieldOf(found, "pi"), "C200");

  ASSERT_TRUE(companion.Unplug());
  ASSERT_TRUE(companion.log().WaitForCount("DeviceRemoved", 1));
  EXPECT_EQ(FieldOf(companion.log().LastLineOf("DeviceRemoved"), "sn"), "");

  // The 65-byte variant; then closing the softphone counts as the telephone
  // going away.
  ASSERT_TRUE(companion.PlugDevices("hid 06e6 c200 65 cd12345678\n"));
  ASSERT_TRUE(companion.log().WaitForCount("DeviceAdded", 2));
  ASSERT_TRUE(softphone.Quit());
  ASSERT_TRUE(companion.log().WaitForCount("DeviceRemoved", 2));

  const std::vector<std::string> events = companion.log().Events();
  std::vector<std::string> deviceEvents;
  for (const std::string& event : events) {
    if (event == "MJPlusFound" || event == "SerialNumberFound" || event == "DeviceAdded" || event == "DeviceRemoved") {
      deviceEvents.push_back(event);
    }
  }
  EXPECT_EQ(deviceEvents, (std::vector<std::string>{"SerialNumberFound", "DeviceAdded", "DeviceRemoved", "MJPlusFound",
                                                     "SerialNumberFound", "DeviceAdded", "DeviceRemoved"}));
  EXPECT_EQ(FieldOf(companion.log().LastLineOf("MJPlusFound"), "pi"), "C202");
  ASSERT_TRUE(companion.Close());
}

TEST(SoftphoneBridge, OnlyTheContactsWidgetOpensTheContactsFromInsideTheSoftphone) {
  SimulatedSoftphone softphone;
  ASSERT_TRUE(softphone.Start());
  CompanionInstallation companion(CompanionInstallation::AddressBook::kStandIn);
  ASSERT_TRUE(companion.PlugDevices("hid 06e6 c200 33 ab12345678\n"));
  ASSERT_TRUE(companion.Start());
  // Ready once the start-up sequence has started the address book.
  ASSERT_TRUE(WaitUntil([] { return FindAddressBookWindow() != nullptr; }));

  // Other widgets and other handset keys send nothing; the contacts widget
  // sends OPENCONTACTS each time, which the companion answers.
  for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
           {"key", "142"}, {"click", "1027"}, {"click", "8808"}, {"click", "1038"}, {"click", "8808"}}) {
    ASSERT_TRUE(sim::SendSimCommand(command)) << command[0] << " " << command[1];
  }
  EXPECT_TRUE(companion.log().WaitForCount("ContactsRequest", 2));
  ASSERT_TRUE(softphone.Quit());  // everything it sent has been handled
  EXPECT_EQ(companion.log().Count("ContactsRequest"), 2u);
  ASSERT_TRUE(companion.Close());
}

TEST(SoftphoneBridge, ARefusedHookLeavesTheCompanionAnsweringThroughTheRetries) {
  SimulatedSoftphone softphone;
  ASSERT_TRUE(softphone.Start());
  CompanionInstallation companion;
  // Every hook installation fails, as with a softphone that refuses it.
  ASSERT_TRUE(companion.Start(" /failhook"));
  ASSERT_TRUE(companion.log().WaitForCount("ProgramStart", 1));
  ASSERT_TRUE(WaitUntilHiddenWindowAnswers(FindCallStatusWindow()));

  // Ten tries a second apart (about ten seconds) before "Hretry": commands
  // sent meanwhile are handled between the tries, not after them all.
  // (How fast they are answered is measured by hook_retry_bench.)
  std::vector<std::string> sent;
  while (companion.log().Count("Hretry") == 0 && sent.size() < 100) {
    const std::string text = "during the hook tries " + std::to_string(sent.size());
    SendCommand(FindCallStatusWindow(), "LOGDATA " + text);
    sent.push_back(text);
    WaitUntil([&] { return companion.log().Count("Hretry") > 0; }, std::chrono::milliseconds(250));
  }
  std::vector<std::string> events = companion.log().Events();
  const auto gaveUp = std::find(events.begin(), events.end(), "Hretry");
  ASSERT_NE(gaveUp, events.end());
  const auto handledBefore = std::count_if(events.begin(), gaveUp, [](const std::string& e) {
    return e.rfind("during the hook tries ", 0) == 0;
  });
  EXPECT_GE(handledBefore, 5) << ::testing::PrintToString(events);
  EXPECT_EQ(companion.log().Count("Hok"), 0u);

  // The next tick finds the window and holds it while it tries again; the
  // device watcher, which looks for the telephone only while a softphone
  // window is held, then reports it, and its message is handled within the
  // tries. Closing then ends them at once, "ProgramClose" the last line.
  ASSERT_TRUE(companion.PlugDevices("hid 06e6 c200 33 ab12345678\n"));
  ASSERT_TRUE(companion.log().WaitForCount("DeviceAdded", 1));
  PostMessageA(FindCallStatusWindow(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(companion.process().WaitForExit(15000));
  events = companion.log().Events();
  EXPECT_EQ(events.back(), "ProgramClose");
  EXPECT_EQ(companion.log().Count("Hretry"), 1u);
  EXPECT_EQ(companion.log().Count("Hok"), 0u);
}

TEST(SoftphoneBridge, TheFailingHookIsHonouredOnlyWithTheSimulationVariable) {
  SimulatedSoftphone softphone;
  ASSERT_TRUE(softphone.Start());
  CompanionInstallation companion;
  // Started as a user's start would be, without ZENTALO_SIMULATION: the
  // switch is ignored and the hook goes in at the first try.
  ASSERT_TRUE(companion.StartWithArguments("/failhook", ChildProcess::Simulation::kAsShipped));
  EXPECT_TRUE(companion.log().WaitForCount("DialerAttached: " + SimulatedSoftphone::Path(), 1))
      << ::testing::PrintToString(companion.log().Events());
  ASSERT_TRUE(companion.Close());
}

}  // namespace
}  // namespace zentalo::testing
