#include "companion/bridge/device_scan.h"

#include <cstdio>

#include "companion/bridge/serial_rule.h"

namespace zentalo::bridge {
namespace {

// Decides on one open HID device; fills `result` when it is accepted.
bool Accept(DeviceLayer& layer, DeviceHandle device, ScanResult& result) {
  DeviceAttributes attributes;
  if (!layer.ReadAttributes(device, attributes) || attributes.vendorId != kTelephoneVendorId) return false;
  bool largeReports = false;
  std::string serial;
  if (attributes.productId == kProductWithSerial) {
    if (!layer.ReadFeature(device, kReportSize)) {
      if (!layer.ReadFeature(device, kLargeReportSize)) return false;
      largeReports = true;
    }
    if (!layer.ReadSerial(device, serial)) return false;
  } else if (attributes.productId == kProductWithUsbSerial) {
    if (!layer.ReadFeature(device, kReportSize)) return false;
    serial = CompanionUsbSerial(layer);
  } else {
    return false;
  }
  if (!IsValidSerial(serial)) return false;
  result.accepted = true;
  result.device.handle = device;
  result.device.productId = largeReports ? kProductLargeReports : attributes.productId;
  result.device.userId = UserIdFromSerial(serial);
  result.device.largeReports = largeReports;
  if (largeReports) result.events.push_back(kMJPlusFoundEvent);
  result.events.push_back(kSerialNumberFoundEvent);
  return true;
}

}  // namespace

std::string CompanionUsbDeviceTag() {
  char tag[32];
  std::snprintf(tag, sizeof tag, "vid_%04x&pid_%04x", static_cast<unsigned>(kCompanionUsbVendorId),
                static_cast<unsigned>(kCompanionUsbProductId));
  return tag;
}

std::string InstancePartOfPath(std::string_view path) {
  const std::size_t first = path.find('#');
  if (first == std::string_view::npos) return std::string();
  const std::size_t second = path.find('#', first + 1);
  const std::size_t last = path.rfind('#');
  if (second == std::string_view::npos || last == second) return std::string();
  return std::string(path.substr(second + 1, last - second - 1));
}

std::string CompanionUsbSerial(DeviceLayer& layer) {
  std::vector<std::string> paths;
  if (!layer.ListUsbDeviceInterfaces(paths)) return std::string();
  const std::string tag = CompanionUsbDeviceTag();
  for (const std::string& path : paths) {
    if (path.find(tag) != std::string::npos) return InstancePartOfPath(path);
  }
  return std::string();
}

ScanResult ScanForTelephone(DeviceLayer& layer) {
  ScanResult result;
  std::vector<std::string> paths;
  if (!layer.ListHidInterfaces(paths)) return result;
  for (const std::string& path : paths) {
    OpenDevice device(layer, layer.Open(path));
    if (!device) continue;
    if (Accept(layer, device.get(), result)) {
      // The watch that follows owns it now.
      device.Release();
      break;
    }
  }
  return result;
}

bool IsTelephonePresent(DeviceLayer& layer, const AcceptedDevice& device) {
  return layer.ReadFeature(device.handle, device.largeReports ? kLargeReportSize : kReportSize);
}

}  // namespace zentalo::bridge
