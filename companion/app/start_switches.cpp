#include "companion/app/start_switches.h"

#include <cctype>

namespace zentalo::companion {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads one word at a time, remembering where the last one ended, so that
// /dial can take the raw text after it.
class WordReader {
 public:
  explicit WordReader(std::string_view text) : text_(text) {}

  // False when no word is left.
  bool Next(std::string* word) {
    word->clear();
    while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
    if (at_ == text_.size()) return false;
    bool quoted = false;
    for (; at_ < text_.size() && (quoted || !IsBlank(text_[at_])); ++at_) {
      if (text_[at_] == '"') {
        quoted = !quoted;
      } else {
        word->push_back(text_[at_]);
      }
    }
    return true;
  }

  std::string_view Rest() const { return text_.substr(at_); }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// The link as the shell's "%1" hands it over: blanks around it trimmed and
// the one pair of quotes around the whole of it dropped, nothing else.
std::string LinkOf(std::string_view rest) {
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
  return std::string(rest);
}

}  // namespace

StartSwitches ReadStartSwitches(std::string_view commandLine, std::string_view simulationVariable) {
  const bool simulation = simulationVariable == "1";
  StartSwitches switches;
  bool simulatedTelephoneSeen = false;
  WordReader words(commandLine);
  std::string word;
  while (words.Next(&word)) {
    if (EqualsIgnoringCase(word, kDialSwitch)) {
      switches.command = LinkSwitch::kDial;
      switches.link = LinkOf(words.Rest());
      break;
    }
    if (EqualsIgnoringCase(word, kRegisterSwitch)) {
      switches.command = LinkSwitch::kRegister;
      break;
    }
    if (EqualsIgnoringCase(word, kUnregisterSwitch)) {
      switches.command = LinkSwitch::kUnregister;
      break;
    }
    if (word == kSimulatedTelephoneSwitch) {
      std::string file;
      words.Next(&file);
      if (simulation && !simulatedTelephoneSeen) switches.simulatedTelephoneFile = file;
      simulatedTelephoneSeen = true;
    } else if (word == kFailingHookSwitch) {
      switches.hookAlwaysFails = simulation;
    }
  }
  return switches;
}

}  // namespace zentalo::companion
