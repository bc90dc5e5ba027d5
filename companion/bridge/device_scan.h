#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "companion/bridge/device_layer.h"

// Finding the magicJack USB telephone among the HID devices.
namespace zentalo::bridge {

inline constexpr std::uint16_t kTelephoneVendorId = 0x06E6;
inline constexpr std::uint16_t kProductWithSerial = 0xC200;
inline constexpr std::uint16_t kProductWithUsbSerial = 0xC31C;
// Recorded for the 0xC200 variant that answers only 65-byte reports.
inline constexpr std::uint16_t kProductLargeReports = 0xC202;
inline constexpr std::uint16_t kCompanionUsbVendorId = 0x1307;
inline constexpr std::uint16_t kCompanionUsbProductId = 0x1169;
inline constexpr std::size_t kReportSize = 33;
inline constexpr std::size_t kLargeReportSize = 65;

inline constexpr char kMJPlusFoundEvent[] = "MJPlusFound";
inline constexpr char kSerialNumberFoundEvent[] = "SerialNumberFound";

struct AcceptedDevice {
  DeviceHandle handle = kNoDevice;
  std::uint16_t productId = 0;
  std::string userId;
  bool largeReports = false;  // the report size flag
};

struct ScanResult {
  bool accepted = false;
  AcceptedDevice device;
  // What to log once the device is recorded, in order.
  std::vector<std::string> events;
};

// "vid_1307&pid_1169": how the companion USB device shows in device paths.
std::string CompanionUsbDeviceTag();

// The text between the second and the last "#" of a device path; empty when
// the path has fewer than three.
std::string InstancePartOfPath(std::string_view path);

// The serial of the companion USB device: the instance part of the first
// USB device interface whose path contains the tag; empty when none.
std::string CompanionUsbSerial(DeviceLayer& layer);

// One scan: takes the HID interfaces in order until one is accepted. Every
// handle opened for a device that is not accepted is closed again; the
// accepted one is the caller's to close.
ScanResult ScanForTelephone(DeviceLayer& layer);

// The presence check: a feature report of the device's size can be read.
bool IsTelephonePresent(DeviceLayer& layer, const AcceptedDevice& device);

}  // namespace zentalo::bridge
