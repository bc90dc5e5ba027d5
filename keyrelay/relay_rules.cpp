#include "keyrelay/relay_rules.h"

#include "common/command_text.h"
#include "common/protocol/softphone_interface.h"
#include "common/protocol/verbs.h"

namespace zentalo::keyrelay {

std::string FilePathCommand(std::string_view path) {
  return BuildCommandText(protocol::verb::kFilePath, path, kFilePathBufferSize);
}

std::string StoredSoftphonePath(std::string_view path) {
  if (path.size() >= kSoftphonePathBufferSize) return std::string();
  return std::string(path);
}

bool IsHangUpKey(std::uint64_t wParam) {
  return (wParam & 0xFF) == softphone::kHangUpKeyCode;
}

}  // namespace zentalo::keyrelay
