#include "companion/bridge/device_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companion/bridge/simulated_devices.h"
#include "companion/bridge/tests/device_file.h"

namespace zentalo::bridge {
namespace {

const char kUsbPath[] = "usb \\\\?\\usb#vid_1307&pid_1169#cd98765432#{a5dcbf10-6530-11d2-901f-00c04fb951ed}\n";

TEST(DeviceScan, DecidesOnEveryKindOfDevice) {
  struct Case {
    const char* name;
    std::string devices;
    bool accepted;
    std::uint16_t productId;
    const char* userId;
    bool largeReports;
    std::vector<std::string> events;
  };
  const std::vector<std::string> found = {"SerialNumberFound"};
  const std::vector<std::string> none;
  const Case cases[] = {
      {"33-byte telephone", "hid 06e6 c200 33 AB12345678\n", true, 0xC200, "ab12345678", false, found},
      {"answers both sizes", "hid 06e6 c200 33+65 ab12345678\n", true, 0xC200, "ab12345678", false, found},
      {"65-byte variant", "hid 06e6 c200 65 ab12345678\n", true, 0xC202, "ab12345678", true,
       {"MJPlusFound", "SerialNumberFound"}},
      {"no report answers", "hid 06e6 c200 - ab12345678\n", false, 0, "", false, none},
      {"unreadable serial", "hid 06e6 c200 33\n", false, 0, "", false, none},
      {"invalid serial", "hid 06e6 c200 33 ab-2345678\n", false, 0, "", false, none},
      {"other product", "hid 06e6 c201 33 ab12345678\n", false, 0, "", false, none},
      {"other vendor", "hid 06e7 c200 33 ab12345678\n", false, 0, "", false, none},
      {"usb serial", std::string("hid 06e6 c31c 33\n") + kUsbPath, true, 0xC31C, "cd98765432", false, found},
      {"usb serial needs 33 bytes", std::string("hid 06e6 c31c 65\n") + kUsbPath, false, 0, "", false, none},
      {"no companion usb device", "hid 06e6 c31c 33\nusb \\\\?\\usb#vid_1307&pid_1170#cd98765432#{x}\n", false, 0,
       "", false, none},
      {"first matching usb device counts",
       "hid 06e6 c31c 33\nusb \\\\?\\usb#vid_1307&pid_1169#1bad#{x}\n"
       "usb \\\\?\\usb#vid_1307&pid_1169#cd98765432#{x}\n",
       false, 0, "", false, none},
      {"later device accepted after rejected ones",
       "hid 06e7 c200 33 ab12345678\nhid 06e6 c200 - zz12345678\nhid 06e6 c200 33 EF12345678\n", true, 0xC200,
       "ef12345678", false, found},
      {"first acceptable device wins", "hid 06e6 c200 33 ab12345678\nhid 06e6 c200 33 ef12345678\n", true, 0xC200,
       "ab12345678", false, found},
  };
  for (const Case& c : cases) {
    testing::DeviceFile file;
    file.Write(c.devices);
    SimulatedDeviceLayer layer(file.path());
    const ScanResult result = ScanForTelephone(layer);
    EXPECT_EQ(result.accepted, c.accepted) << c.name;
    EXPECT_EQ(result.device.productId, c.productId) << c.name;
    EXPECT_EQ(result.device.userId, c.userId) << c.name;
    EXPECT_EQ(result.device.largeReports, c.largeReports) << c.name;
    EXPECT_EQ(result.events, c.events) << c.name;
    // Only the accepted device stays open.
    EXPECT_EQ(layer.OpenHandleCount(), c.accepted ? 1u : 0u) << c.name;
  }
}

TEST(DeviceScan, InstancePartIsBetweenTheSecondAndTheLastHash) {
  struct Case {
    const char* path;
    const char* instance;
  };
  const Case cases[] = {
      {"\\\\?\\usb#vid_1307&pid_1169#ab12345678#{guid}", "ab12345678"},
      {"a#b#c#d#e", "c#d"},
      {"a#b##", ""},
      {"a#b#c", ""},  // two hashes only
      {"a#b", ""},
      {"abc", ""},
      {"###", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(InstancePartOfPath(c.path), c.instance) << c.path;
  EXPECT_EQ(CompanionUsbDeviceTag(), "vid_1307&pid_1169");
}

TEST(DeviceScan, PresenceFollowsTheFileAndTheReportSize) {
  testing::DeviceFile file;
  file.Write("hid 06e6 c200 65 ab12345678\n");
  SimulatedDeviceLayer layer(file.path());
  const ScanResult result = ScanForTelephone(layer);
  ASSERT_TRUE(result.accepted);
  EXPECT_TRUE(IsTelephonePresent(layer, result.device));
  file.Write("hid 06e6 c200 33 ab12345678\n");  // now answers 33 bytes only
  EXPECT_FALSE(IsTelephonePresent(layer, result.device));
  file.Write("hid 06e6 c200 65 ab12345678\n");
  EXPECT_TRUE(IsTelephonePresent(layer, result.device));
  file.Remove();
  EXPECT_FALSE(IsTelephonePresent(layer, result.device));
  std::vector<std::string> paths;
  EXPECT_TRUE(layer.ListHidInterfaces(paths));
  EXPECT_TRUE(paths.empty());
}

TEST(DeviceScan, MalformedLinesAreSkipped) {
  const SimulatedDeviceList list = ParseSimulatedDevices(
      "# comment\n\nhid 06e6\nhid xyz c200 33 a\nhid 06e6 c200 3x3 a\nhid 06e6 c200 33+65 ab\r\nusb\nusb p#q#r\n"
      "phone 1\n");
  ASSERT_EQ(list.hid.size(), 1u);
  EXPECT_EQ(list.hid[0].reportSizes, (std::vector<std::size_t>{33, 65}));
  EXPECT_EQ(list.hid[0].serial, "ab");
  EXPECT_EQ(list.usb, std::vector<std::string>{"p#q#r"});
}

}  // namespace
}  // namespace zentalo::bridge
