#include "common/protocol/caller_name_line.h"

#include "common/utf8.h"

namespace zentalo::protocol {

std::string CallerNameFoundLine(std::string_view callerName) {
  std::string line = std::string(kCallerNameFoundPrefix) + " ";
  const std::size_t room = kCallerNameLineBufferSize - 1 - line.size();
  // Cut before a character that would not fit whole: the balloon and
  // Recent Calls show the name, and half a letter shows as a wrong mark.
  line.append(Utf8Prefix(callerName, room));
  return line;
}

std::optional<std::string> ParseCallerNameFoundLine(std::string_view line) {
  const std::string_view prefix = kCallerNameFoundPrefix;
  if (line.substr(0, prefix.size()) != prefix) return std::nullopt;
  std::string_view name = line.substr(prefix.size());
  if (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  if (name.empty()) return std::nullopt;
  return std::string(name);
}

}  // namespace zentalo::protocol
