#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The device queries the watcher needs, behind an interface: the real
// backend uses SetupAPI and HID, the simulated one a small text file.
namespace zentalo::bridge {

// An open device; 0 is none.
using DeviceHandle = std::uintptr_t;
inline constexpr DeviceHandle kNoDevice = 0;

struct DeviceAttributes {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
};

class DeviceLayer {
 public:
  virtual ~DeviceLayer() = default;
  // Paths of the present HID device interfaces in the system's order; false
  // when the list cannot be obtained.
  virtual bool ListHidInterfaces(std::vector<std::string>& paths) = 0;
  // Paths of the present USB device interfaces.
  virtual bool ListUsbDeviceInterfaces(std::vector<std::string>& paths) = 0;
  virtual DeviceHandle Open(const std::string& path) = 0;
  virtual void Close(DeviceHandle device) = 0;
  virtual bool ReadAttributes(DeviceHandle device, DeviceAttributes& attributes) = 0;
  // Reads a feature report of `size` bytes (report id 0); true when it could.
  virtual bool ReadFeature(DeviceHandle device, std::size_t size) = 0;
  // The serial number string as single-byte text, at most 63 characters.
  virtual bool ReadSerial(DeviceHandle device, std::string& serial) = 0;
};

// Owns an open device: closes it through its layer when it goes, however
// a scan or a watch ends. Moves, never copies.
class OpenDevice {
 public:
  OpenDevice(DeviceLayer& layer, DeviceHandle handle) : layer_(&layer), handle_(handle) {}
  OpenDevice(const OpenDevice&) = delete;
  OpenDevice& operator=(const OpenDevice&) = delete;
  OpenDevice(OpenDevice&& other) noexcept : layer_(other.layer_), handle_(other.Release()) {}
  OpenDevice& operator=(OpenDevice&&) = delete;
  ~OpenDevice() {
    if (handle_ != kNoDevice) layer_->Close(handle_);
  }

  DeviceHandle get() const { return handle_; }
  explicit operator bool() const { return handle_ != kNoDevice; }
  // Hands the device on to an owner of its own.
  DeviceHandle Release() {
    const DeviceHandle handle = handle_;
    handle_ = kNoDevice;
    return handle;
  }

 private:
  DeviceLayer* layer_;
  DeviceHandle handle_;
};

}  // namespace zentalo::bridge
