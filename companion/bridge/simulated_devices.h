#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "companion/bridge/device_layer.h"

// The simulated telephone: a device layer that reads a small text file on
// every query, so that editing or deleting the file while the companion
// runs plugs, changes or unplugs devices. One device per line; blank lines
// and lines starting with "#" are skipped:
//
//   hid <vendor> <product> <reports> [<serial>]
//   usb <device path>
//
// <vendor> and <product> are hexadecimal (06e6, c200); <reports> lists the
// feature report sizes that answer, joined by "+" (33, 65, 33+65), or "-"
// for none; a missing <serial> cannot be read. A "usb" line is a present
// USB device interface, for example
//   usb \\?\usb#vid_1307&pid_1169#ab12345678#{a5dcbf10-6530-11d2-901f-00c04fb951ed}
// A missing file means no devices.
namespace zentalo::bridge {

struct SimulatedHidDevice {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::vector<std::size_t> reportSizes;
  bool hasSerial = false;
  std::string serial;
  // Identity of the device across re-reads of the file.
  std::string Path() const;
};

struct SimulatedDeviceList {
  std::vector<SimulatedHidDevice> hid;
  std::vector<std::string> usb;
};

// Lines that do not follow the format are skipped.
SimulatedDeviceList ParseSimulatedDevices(const std::string& text);

// Reads a whole file; nothing when it is missing. The default reads through
// the C++ library, whose 8-bit paths pass the code page on Windows: the
// Windows build gives a reader that takes the wide calls, so that the file
// may lie in a folder named in any script.
using DeviceFileReader = std::function<std::optional<std::string>(const std::string& path)>;
std::optional<std::string> ReadDeviceFileWithStreams(const std::string& path);

class SimulatedDeviceLayer : public DeviceLayer {
 public:
  explicit SimulatedDeviceLayer(std::string filePath, DeviceFileReader read = ReadDeviceFileWithStreams);
  bool ListHidInterfaces(std::vector<std::string>& paths) override;
  bool ListUsbDeviceInterfaces(std::vector<std::string>& paths) override;
  DeviceHandle Open(const std::string& path) override;
  void Close(DeviceHandle device) override;
  bool ReadAttributes(DeviceHandle device, DeviceAttributes& attributes) override;
  bool ReadFeature(DeviceHandle device, std::size_t size) override;
  bool ReadSerial(DeviceHandle device, std::string& serial) override;
  std::size_t OpenHandleCount() const { return open_.size(); }
  // How often the HID device list was asked for: one per scan.
  std::size_t ScanCount() const { return scans_; }

 private:
  // The device as the file describes it now; false when it has gone.
  bool Current(DeviceHandle device, SimulatedHidDevice& found) const;
  SimulatedDeviceList Read() const;
  std::string filePath_;
  DeviceFileReader read_;
  std::map<DeviceHandle, std::string> open_;
  DeviceHandle next_ = 1;
  std::size_t scans_ = 0;
};

}  // namespace zentalo::bridge
