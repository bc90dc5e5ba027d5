#pragma once

#include <string>
#include <string_view>

namespace zentalo {

// The folder of a program path up to and including its last backslash;
// empty when the path holds no backslash (files are then looked for by
// their bare names).
inline std::string FolderOfPath(std::string_view path) {
  const std::size_t slash = path.find_last_of('\\');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

}  // namespace zentalo
