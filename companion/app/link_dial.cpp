#include "companion/app/link_dial.h"

#include "common/command_text.h"
#include "common/protocol/verbs.h"

namespace zentalo::companion {

bool NeedsConfirmation(const std::string& number) { return number.find_first_of("*#") != std::string::npos; }

std::string ConfirmationMessage(const std::string& number) {
  return "This link asks Zentalo to press\n\n    " + number +
         "\n\non the softphone's keypad. A number with * or # can be a service code that changes how your "
         "line works, such as forwarding all your calls to another number.\n\nDial it?";
}

std::optional<std::string> DialCommandFor(const std::string& number) {
  if (number.size() > kMaxDialNumberLength) return std::nullopt;
  return BuildCommandText(protocol::verb::kDial, number);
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
