#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zentalo::platform {

// What tells that a file changed without reading it.
struct FileStamp {
  std::uint64_t size = 0;
  std::uint64_t lastWriteTime = 0;  // a FILETIME as one number
};

// The stamp of the file at `path`; nothing when it cannot be read (no
// such file).
std::optional<FileStamp> ReadFileStamp(const std::string& path);

}  // namespace zentalo::platform
