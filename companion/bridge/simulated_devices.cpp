#include "companion/bridge/simulated_devices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "companion/bridge/device_scan.h"

namespace zentalo::bridge {
namespace {

bool ParseHex16(const std::string& text, std::uint16_t& value) {
  if (text.empty() || text.size() > 4) return false;
  char* end = nullptr;
  const unsigned long parsed = std::strtoul(text.c_str(), &end, 16);
  if (*end != '\0') return false;
  value = static_cast<std::uint16_t>(parsed);
  return true;
}

bool ParseReportSizes(const std::string& text, std::vector<std::size_t>& sizes) {
  if (text == "-") return true;
  std::istringstream parts(text);
  std::string part;
  while (std::getline(parts, part, '+')) {
    char* end = nullptr;
    const unsigned long size = std::strtoul(part.c_str(), &end, 10);
    if (part.empty() || *end != '\0') return false;
    sizes.push_back(size);
  }
  return !sizes.empty();
}

}  // namespace

std::string SimulatedHidDevice::Path() const {
  char path[64];
  std::snprintf(path, sizeof path, "\\\\?\\hid#vid_%04x&pid_%04x#sim#", static_cast<unsigned>(vendorId),
                static_cast<unsigned>(productId));
  return path + (hasSerial ? serial : std::string("-"));
}

SimulatedDeviceList ParseSimulatedDevices(const std::string& text) {
  SimulatedDeviceList list;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string kind;
    if (!(words >> kind) || kind[0] == '#') continue;
    if (kind == "usb") {
      std::string path;
      if (words >> path) list.usb.push_back(path);
    } else if (kind == "hid") {
      SimulatedHidDevice device;
      std::string vendor, product, reports;
      if (!(words >> vendor >> product >> reports)) continue;
      if (!ParseHex16(vendor, device.vendorId) || !ParseHex16(product, device.productId) ||
          !ParseReportSizes(reports, device.reportSizes)) {
        continue;
      }
      device.hasSerial = static_cast<bool>(words >> device.serial);
      list.hid.push_back(device);
    }
  }
  return list;
}

std::optional<std::string> ReadDeviceFileWithStreams(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

SimulatedDeviceLayer::SimulatedDeviceLayer(std::string filePath, DeviceFileReader read)
    : filePath_(std::move(filePath)), read_(std::move(read)) {}

SimulatedDeviceList SimulatedDeviceLayer::Read() const {
  const std::optional<std::string> text = read_(filePath_);
  return text ? ParseSimulatedDevices(*text) : SimulatedDeviceList();
}

bool SimulatedDeviceLayer::ListHidInterfaces(std::vector<std::string>& paths) {
  paths.clear();
  ++scans_;
  for (const SimulatedHidDevice& device : Read().hid) paths.push_back(device.Path());
  return true;
}

bool SimulatedDeviceLayer::ListUsbDeviceInterfaces(std::vector<std::string>& paths) {
  paths = Read().usb;
  return true;
}

DeviceHandle SimulatedDeviceLayer::Open(const std::string& path) {
  for (const SimulatedHidDevice& device : Read().hid) {
    if (device.Path() == path) {
      open_[next_] = path;
      return next_++;
    }
  }
  return kNoDevice;
}

void SimulatedDeviceLayer::Close(DeviceHandle device) { open_.erase(device); }

bool SimulatedDeviceLayer::Current(DeviceHandle device, SimulatedHidDevice& found) const {
  const auto open = open_.find(device);
  if (open == open_.end()) return false;
  for (const SimulatedHidDevice& candidate : Read().hid) {
    if (candidate.Path() == open->second) {
      found = candidate;
      return true;
    }
  }
  return false;
}

bool SimulatedDeviceLayer::ReadAttributes(DeviceHandle device, DeviceAttributes& attributes) {
  SimulatedHidDevice found;
  if (!Current(device, found)) return false;
  attributes.vendorId = found.vendorId;
  attributes.productId = found.productId;
  return true;
}

bool SimulatedDeviceLayer::ReadFeature(DeviceHandle device, std::size_t size) {
  SimulatedHidDevice found;
  return Current(device, found) &&
         std::find(found.reportSizes.begin(), found.reportSizes.end(), size) != found.reportSizes.end();
}

bool SimulatedDeviceLayer::ReadSerial(DeviceHandle device, std::string& serial) {
  SimulatedHidDevice found;
  if (!Current(device, found) || !found.hasSerial) return false;
  // Like the real serial buffer: 128 bytes of wide characters.
  serial = found.serial.substr(0, 63);
  return true;
}

}  // namespace zentalo::bridge
