#pragma once

#include <memory>
#include <string>

#include "companion/bridge/device_layer.h"

namespace zentalo::bridge {

// The simulated telephone reading `simulatedTelephoneFile` when one is
// named, otherwise the real SetupAPI and HID backend.
std::unique_ptr<DeviceLayer> CreateDeviceLayer(const std::string& simulatedTelephoneFile);

}  // namespace zentalo::bridge
