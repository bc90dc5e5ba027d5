#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The device interfaces present on the system (SetupAPI), by their 8-bit paths.
namespace zentalo::platform {

// The paths of every present interface of `interfaceClass`, in the system's
// order; false when the list could not be had.
bool ListDeviceInterfaces(const GUID& interfaceClass, std::vector<std::string>& paths);

}  // namespace zentalo::platform
