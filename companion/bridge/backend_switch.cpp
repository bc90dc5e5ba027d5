#include "companion/bridge/backend_switch.h"

namespace zentalo::bridge {

std::string SimulatedTelephoneFile(std::string_view commandLine) {
  const std::string_view key = kSimulatedTelephoneSwitch;
  std::size_t at = 0;
  // The switch is a word of its own: at the start or after a blank.
  for (;; at += key.size()) {
    at = commandLine.find(key, at);
    if (at == std::string_view::npos) return std::string();
    const bool starts = at == 0 || commandLine[at - 1] == ' ' || commandLine[at - 1] == '\t';
    const std::size_t after = at + key.size();
    if (starts && after < commandLine.size() && (commandLine[after] == ' ' || commandLine[after] == '\t')) break;
  }
  std::size_t pos = at + key.size();
  while (pos < commandLine.size() && (commandLine[pos] == ' ' || commandLine[pos] == '\t')) ++pos;
  if (pos >= commandLine.size()) return std::string();
  if (commandLine[pos] == '"') {
    const std::size_t end = commandLine.find('"', pos + 1);
    return std::string(commandLine.substr(pos + 1, end == std::string_view::npos ? end : end - pos - 1));
  }
  const std::size_t end = commandLine.find_first_of(" \t", pos);
  return std::string(commandLine.substr(pos, end == std::string_view::npos ? end : end - pos));
}

}  // namespace zentalo::bridge
