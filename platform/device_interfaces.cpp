/*
 * Asks SetupAPI for the present devices of one interface class, walks them by index until the
 * enumeration stops, and collects their narrowed paths. An interface whose path cannot be fetched
 * is left out and the result is still true, so true with no paths is possible.
 */
#include "platform/device_interfaces.h"

#include <setupapi.h>

#include "platform/scoped_handle.h"
#include "platform/text_edge.h"

namespace zentalo::platform {

bool ListDeviceInterfaces(const GUID& interfaceClass, std::vector<std::string>& paths) {
  paths.clear();
  const ScopedDeviceInfoList owned(
      SetupDiGetClassDevsW(&interfaceClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE));
  if (!owned) return false;
  const HDEVINFO list = owned.get();
  SP_DEVICE_INTERFACE_DATA item{};
  // Must be set before the first enumeration, which checks it.
  item.cbSize = sizeof item;
  for (DWORD index = 0; SetupDiEnumDeviceInterfaces(list, nullptr, &interfaceClass, index, &item); ++index) {
    DWORD needed = 0;
    // Meant to fail: with no buffer it only reports the size needed, which the second call then
    // uses.
    SetupDiGetDeviceInterfaceDetailW(list, &item, nullptr, 0, &needed, nullptr);
    if (needed < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) continue;
    std::vector<char> buffer(needed);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
    // The fixed part only: the size the system checks, not the buffer's.
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    if (SetupDiGetDeviceInterfaceDetailW(list, &item, detail, needed, nullptr, nullptr)) {
      paths.push_back(Narrow(detail->DevicePath));
    }
  }
  return true;
}

}  // namespace zentalo::platform
