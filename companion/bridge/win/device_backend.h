#pragma once

#include <memory>
#include <string>

#include "companion/bridge/device_layer.h"

namespace zentalo::bridge {

// The simulated telephone when the command line names a device file with
// /simtelephone, otherwise the real SetupAPI and HID backend.
std::unique_ptr<DeviceLayer> CreateDeviceLayer(const std::string& commandLine);

}  // namespace zentalo::bridge
