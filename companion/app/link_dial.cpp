#include "companion/app/link_dial.h"

#include <cctype>
#include <vector>

#include "common/command_text.h"
#include "common/protocol/verbs.h"
#include "companion/bridge/backend_switch.h"

namespace zentalo::companion {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

LinkRequest ReadLinkSwitches(std::string_view commandLine) {
  const std::vector<std::string> words = bridge::CommandLineWords(commandLine);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (EqualsIgnoringCase(words[i], kDialSwitch)) {
      return {LinkSwitch::kDial, i + 1 < words.size() ? words[i + 1] : std::string()};
    }
    if (EqualsIgnoringCase(words[i], kRegisterSwitch)) return {LinkSwitch::kRegister, std::string()};
    if (EqualsIgnoringCase(words[i], kUnregisterSwitch)) return {LinkSwitch::kUnregister, std::string()};
  }
  return {};
}

std::optional<std::string> DialCommandFor(const std::string& number) {
  const std::string verb = protocol::verb::kDial;
  if (verb.size() + 1 + number.size() > kMaxCommandLength) return std::nullopt;
  return BuildCommandText(verb, number);
}

std::string NotReadyMessage(const std::string& number) {
  return "Zentalo could not dial " + number + ": the telephone was not ready within " +
         std::to_string(kLinkDialReadyLimit.count()) +
         " seconds. Plug in the magicJack, start its softphone and try the link again.";
}

void PendingLinkDial::Begin(const std::string& command, const std::string& number, Clock::time_point now) {
  command_ = command;
  number_ = number;
  deadline_ = now + kLinkDialReadyLimit;
  waiting_ = true;
  actions_.StartLookTimer(kLinkDialLookMs);
}

void PendingLinkDial::OnLookTimer(Clock::time_point now) {
  if (!waiting_) return;
  if (actions_.TelephoneReady()) {
    waiting_ = false;
    actions_.HandleDialCommand(command_);
  } else if (now >= deadline_) {
    waiting_ = false;
    actions_.ReportNotReady(NotReadyMessage(number_));
  } else {
    actions_.StartLookTimer(kLinkDialLookMs);
  }
}

}  // namespace zentalo::companion
