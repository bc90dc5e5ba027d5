#include "companion/bridge/device_watcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "companion/bridge/simulated_devices.h"
#include "companion/bridge/tests/device_file.h"

namespace zentalo::bridge {
namespace {

// Records what the watcher does, in order; `onSleep` runs at every sleep so
// a test can plug, unplug or drop the softphone between turns.
class RecordingHost : public WatcherHost {
 public:
  bool softphoneHeld = true;
  int sleepsBeforeStop = 1000;
  std::function<void(int sleepIndex)> onSleep = [](int) {};
  std::vector<std::string> calls;

  bool SoftphoneHeld() override { return softphoneHeld; }
  bool StopRequested() override { return sleeps_ >= sleepsBeforeStop; }
  void Sleep(int ms) override {
    EXPECT_EQ(ms, 3000);
    calls.push_back("sleep");
    onSleep(++sleeps_);
  }
  void Log(const std::string& event) override { calls.push_back("log " + event); }
  void StoreDevice(const AcceptedDevice& device) override {
    calls.push_back("store " + std::to_string(device.productId) + " " + device.userId);
  }
  void ClearDevice() override { calls.push_back("clear"); }
  void PostDeviceAdded() override { calls.push_back("added"); }
  void PostDeviceRemoved() override { calls.push_back("removed"); }

 private:
  int sleeps_ = 0;
};

TEST(DeviceWatcher, ArrivalAndDepartureComeInPairsWithTheDeviceRecordedFirst) {
  testing::DeviceFile file;
  file.Write("hid 06e6 c200 65 ab12345678\n");
  SimulatedDeviceLayer layer(file.path());
  RecordingHost host;
  host.sleepsBeforeStop = 4;
  host.onSleep = [&](int index) {
    if (index == 2) file.Remove();  // unplugged during the second presence wait
  };
  RunDeviceWatcher(layer, host);
  const std::vector<std::string> expected = {
      "store 49666 ab12345678", "log MJPlusFound", "log SerialNumberFound", "added",
      "sleep", "sleep",  // present twice
      "clear", "removed",
      "sleep",  // then scanning: nothing there
      "sleep",
  };
  EXPECT_EQ(host.calls, expected);
  EXPECT_EQ(layer.OpenHandleCount(), 0u);
}

TEST(DeviceWatcher, NoScanWithoutASoftphoneWindow) {
  testing::DeviceFile file;
  file.Write("hid 06e6 c200 33 ab12345678\n");
  SimulatedDeviceLayer layer(file.path());
  RecordingHost host;
  host.softphoneHeld = false;
  host.sleepsBeforeStop = 3;
  RunDeviceWatcher(layer, host);
  EXPECT_EQ(host.calls, std::vector<std::string>(3, "sleep"));
  EXPECT_EQ(layer.ScanCount(), 0u);
}

TEST(DeviceWatcher, DroppingTheSoftphoneCountsAsTheTelephoneGoing) {
  testing::DeviceFile file;
  file.Write("hid 06e6 c200 33 ab12345678\n");
  SimulatedDeviceLayer layer(file.path());
  RecordingHost host;
  host.sleepsBeforeStop = 3;
  host.onSleep = [&](int index) {
    if (index == 1) host.softphoneHeld = false;
  };
  RunDeviceWatcher(layer, host);
  const std::vector<std::string> expected = {"store 49664 ab12345678", "log SerialNumberFound", "added", "sleep",
                                             "clear", "removed", "sleep", "sleep"};
  EXPECT_EQ(host.calls, expected);
  EXPECT_EQ(layer.ScanCount(), 1u);
  EXPECT_EQ(layer.OpenHandleCount(), 0u);
}

TEST(DeviceWatcher, StopsWhileTheTelephoneIsStillThere) {
  testing::DeviceFile file;
  file.Write("hid 06e6 c200 33 ab12345678\n");
  SimulatedDeviceLayer layer(file.path());
  RecordingHost host;
  host.sleepsBeforeStop = 2;
  RunDeviceWatcher(layer, host);
  const std::vector<std::string> expected = {"store 49664 ab12345678", "log SerialNumberFound", "added", "sleep",
                                             "sleep"};
  EXPECT_EQ(host.calls, expected);
  EXPECT_EQ(layer.OpenHandleCount(), 0u);
}

TEST(DeviceWatcher, ATelephonePluggedLaterIsFoundByTheNextScan) {
  testing::DeviceFile file;
  SimulatedDeviceLayer layer(file.path());
  RecordingHost host;
  host.sleepsBeforeStop = 3;
  host.onSleep = [&](int index) {
    if (index == 1) file.Write("hid 06e6 c200 33 ab12345678\n");
    if (index == 2) file.Write("hid 06e6 c200 33 cd12345678\n");  // another telephone: the first is gone
  };
  RunDeviceWatcher(layer, host);
  const std::vector<std::string> expected = {"sleep", "store 49664 ab12345678", "log SerialNumberFound", "added",
                                             "sleep", "clear", "removed", "sleep"};
  EXPECT_EQ(host.calls, expected);
}

}  // namespace
}  // namespace zentalo::bridge
