#pragma once

#include "common/call_history.h"

// The call history's files on Win32. Every open lets the others read,
// write and replace the file meanwhile (the companion appends while the
// address book reads), and is closed before the call returns.
namespace zentalo::platform {

class Win32CallHistoryFiles final : public zentalo::CallHistoryFiles {
 public:
  bool Append(const std::string& path, std::string_view text) override;
  std::optional<std::string> Read(const std::string& path) override;
  bool Replace(const std::string& path, std::string_view content) override;
  std::uint64_t Size(const std::string& path) override;
};

}  // namespace zentalo::platform
