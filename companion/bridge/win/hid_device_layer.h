#pragma once

#include "companion/bridge/device_layer.h"

// The real telephone backend: SetupAPI lists the present HID and USB device
// interfaces, HID reads attributes, feature reports and the serial string.
namespace zentalo::bridge {

class HidDeviceLayer : public DeviceLayer {
 public:
  bool ListHidInterfaces(std::vector<std::string>& paths) override;
  bool ListUsbDeviceInterfaces(std::vector<std::string>& paths) override;
  DeviceHandle Open(const std::string& path) override;
  void Close(DeviceHandle device) override;
  bool ReadAttributes(DeviceHandle device, DeviceAttributes& attributes) override;
  bool ReadFeature(DeviceHandle device, std::size_t size) override;
  bool ReadSerial(DeviceHandle device, std::string& serial) override;
};

}  // namespace zentalo::bridge
