#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

// A simulated device file in the temporary folder, removed afterwards.
namespace zentalo::bridge::testing {

class DeviceFile {
 public:
  DeviceFile() {
    static int counter = 0;
    path_ = (std::filesystem::temp_directory_path() /
             ("zentalo-devices-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "-" +
              std::to_string(++counter) + ".txt"))
                .string();
  }
  ~DeviceFile() { Remove(); }
  void Write(const std::string& text) const {
    std::ofstream file(path_, std::ios::binary | std::ios::trunc);
    file << text;
  }
  void Remove() const { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace zentalo::bridge::testing
