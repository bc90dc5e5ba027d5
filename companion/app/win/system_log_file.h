#pragma once

#include <string>
#include <string_view>

#include "companion/app/companion_log.h"
#include "platform/file_system.h"

namespace zentalo::companion {

// The log's file through the wide calls, so that a program folder in any
// script holds it.
class SystemLogFile : public LogFileWriter {
 public:
  bool Write(const std::string& path, std::string_view bytes, bool empty) override {
    return platform::AppendToFile(path, bytes, empty);
  }
};

}  // namespace zentalo::companion
