#include "companion/bridge/win/hid_device_layer.h"

#include <windows.h>

extern "C" {
#include <hidsdi.h>
}

#include <vector>

#include "platform/device_interfaces.h"
#include "platform/file_system.h"
#include "platform/text_edge.h"

namespace zentalo::bridge {
namespace {

// GUID_DEVINTERFACE_USB_DEVICE: the USB device interface class.
const GUID kUsbDeviceInterface = {0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};

HANDLE ToHandle(DeviceHandle device) { return reinterpret_cast<HANDLE>(device); }

}  // namespace

bool HidDeviceLayer::ListHidInterfaces(std::vector<std::string>& paths) {
  GUID hid;
  HidD_GetHidGuid(&hid);
  return platform::ListDeviceInterfaces(hid, paths);
}

bool HidDeviceLayer::ListUsbDeviceInterfaces(std::vector<std::string>& paths) {
  return platform::ListDeviceInterfaces(kUsbDeviceInterface, paths);
}

DeviceHandle HidDeviceLayer::Open(const std::string& path) {
  // No access rights are needed for attributes, feature reports and strings.
  platform::ScopedHandle device =
      platform::OpenFile(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, FILE_FLAG_OVERLAPPED);
  if (!device) return kNoDevice;
  return reinterpret_cast<DeviceHandle>(device.release());
}

// Every Open is closed once, by the OpenDevice that owns it.
void HidDeviceLayer::Close(DeviceHandle device) {
  if (device != kNoDevice) CloseHandle(ToHandle(device));
}

bool HidDeviceLayer::ReadAttributes(DeviceHandle device, DeviceAttributes& attributes) {
  HIDD_ATTRIBUTES read{};
  read.Size = sizeof read;
  if (!HidD_GetAttributes(ToHandle(device), &read)) return false;
  attributes.vendorId = read.VendorID;
  attributes.productId = read.ProductID;
  return true;
}

bool HidDeviceLayer::ReadFeature(DeviceHandle device, std::size_t size) {
  // Report id 0 in the first byte, the rest zero before the read.
  std::vector<unsigned char> report(size, 0);
  return HidD_GetFeature(ToHandle(device), report.data(), static_cast<ULONG>(report.size())) != FALSE;
}

bool HidDeviceLayer::ReadSerial(DeviceHandle device, std::string& serial) {
  // 128 bytes of wide characters; the last one stays the terminator.
  wchar_t wide[64] = {};
  if (!HidD_GetSerialNumberString(ToHandle(device), wide, sizeof wide - sizeof wide[0])) return false;
  wide[63] = L'\0';
  serial = platform::Narrow(wide);
  return true;
}

}  // namespace zentalo::bridge
