#include "companion/bridge/backend_switch.h"

#include <algorithm>

namespace zentalo::bridge {

std::vector<std::string> CommandLineWords(std::string_view commandLine) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (const char c : commandLine) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word.push_back(c);
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

std::string SimulatedTelephoneFile(std::string_view commandLine) {
  const std::vector<std::string> words = CommandLineWords(commandLine);
  const auto at = std::find(words.begin(), words.end(), kSimulatedTelephoneSwitch);
  if (at == words.end() || at + 1 == words.end()) return std::string();
  return *(at + 1);
}

bool HookAlwaysFails(std::string_view commandLine) {
  const std::vector<std::string> words = CommandLineWords(commandLine);
  return std::find(words.begin(), words.end(), kFailingHookSwitch) != words.end();
}

}  // namespace zentalo::bridge
