#include "companion/app/softphone_version.h"

#include <algorithm>
#include <cstring>

namespace zentalo::companion {

std::string SoftphoneVersionFromValue(const char* data, std::size_t size) {
  if (data == nullptr) return std::string();
  size = std::min(size, kSoftphoneVersionBufferSize - 1);
  const void* nul = std::memchr(data, '\0', size);
  std::string text(data, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - data) : size);
  const std::size_t end = text.find_last_not_of(" \t\r\n\v\f");
  text.resize(end == std::string::npos ? 0 : end + 1);
  return text;
}

}  // namespace zentalo::companion
