#include "companion/bridge/win/device_backend.h"

#include "companion/bridge/simulated_devices.h"
#include "companion/bridge/win/hid_device_layer.h"
#include "platform/file_system.h"

namespace zentalo::bridge {

std::unique_ptr<DeviceLayer> CreateDeviceLayer(const std::string& simulatedTelephoneFile) {
  if (!simulatedTelephoneFile.empty()) {
    return std::make_unique<SimulatedDeviceLayer>(simulatedTelephoneFile, &platform::ReadWholeFile);
  }
  return std::make_unique<HidDeviceLayer>();
}

}  // namespace zentalo::bridge
