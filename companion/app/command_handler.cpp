/*
 * Turns a received command text into one action: InterpretCommand splits it into a kind and an
 * argument under the ready gate, and HandleCommand makes the matching call on CommandActions. Mail
 * and web targets must pass a prefix check before the shell sees them.
 */
#include "companion/app/command_handler.h"

#include <cctype>

#include "common/command_text.h"
#include "common/protocol/verbs.h"

namespace zentalo::companion {
namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // tolower is undefined for a negative value, which a byte above 0x7F would be where char is
    // signed.
    const auto a = static_cast<unsigned char>(text[i]);
    const auto b = static_cast<unsigned char>(prefix[i]);
    if (std::tolower(a) != std::tolower(b)) return false;
  }
  return true;
}

void OpenOrReport(const std::string& target, bool allowed, const char* successEvent,
                  const char* failEvent, const char* failMessage, CommandActions& actions) {
  // The order matters: && stops at a false `allowed`, so a refused target never reaches the shell.
  if (allowed && actions.OpenWithShell(target)) {
    actions.LogEvent(successEvent);
    actions.SettleAddressBook();
  } else {
    actions.LogEvent(failEvent);
    actions.ShowFailure(failMessage);
  }
}

}  // namespace

Command InterpretCommand(std::string_view text, bool ready) {
  const std::string verb = CommandVerb(text);
  // With `ready` false, a text such as DIAL matches neither of the two ungated verbs below and
  // comes out as kNone, which HandleCommand drops without logging.
  if (ready) {
    if (verb == protocol::verb::kDial) return {CommandKind::kDial, DeriveDialNumber(text)};
    if (verb == protocol::verb::kEmail) return {CommandKind::kEmail, DeriveArgument(protocol::verb::kEmail, text)};
    if (verb == protocol::verb::kOpenUrl) return {CommandKind::kOpenUrl, DeriveArgument(protocol::verb::kOpenUrl, text)};
    if (verb == protocol::verb::kOpenContacts) return {CommandKind::kOpenContacts, std::string()};
    if (verb == protocol::verb::kStopDialing) return {CommandKind::kStopDialing, std::string()};
  }
  if (verb == protocol::verb::kLogData) return {CommandKind::kLogData, DeriveArgument(protocol::verb::kLogData, text)};
  if (verb == protocol::verb::kFilePath) return {CommandKind::kFilePath, DeriveArgument(protocol::verb::kFilePath, text)};
  return {};
}

// Only the start is compared: "MAILTO:x" passes, while "mailto" fails with 6 characters against 7.
bool IsMailAddress(std::string_view target) { return StartsWithIgnoringCase(target, "mailto:"); }

bool IsWebAddress(std::string_view target) {
  return StartsWithIgnoringCase(target, "http://") || StartsWithIgnoringCase(target, "https://");
}

void HandleCommand(std::string_view text, CompanionState& state, CommandActions& actions) {
  // The ready flag is read once; a change made by another thread after this does not stop the
  // command.
  Command command = InterpretCommand(text, state.IsReady());
  switch (command.kind) {
    case CommandKind::kNone:
      return;
    case CommandKind::kDial:
      // Stored before the event is logged, since the log's state line is built from a snapshot of
      // these fields and would otherwise miss the new number.
      state.Update([&](StateFields& fields) { fields.dialNumber = command.argument; });
      actions.LogEvent("DialNumber");
      actions.StartDialing();
      return;
    case CommandKind::kEmail:
      OpenOrReport(command.argument, IsMailAddress(command.argument), "CreateEmailSuccess",
                   "CreateEmailFail", kCreateEmailFailMessage, actions);
      return;
    case CommandKind::kOpenUrl:
      OpenOrReport(command.argument, IsWebAddress(command.argument), "OpenURLSuccess",
                   "OpenURLFail", kOpenUrlFailMessage, actions);
      return;
    case CommandKind::kOpenContacts:
      actions.ShowContacts();
      return;
    case CommandKind::kStopDialing:
      actions.StopDialing();
      return;
    case CommandKind::kLogData:
      actions.LogEvent(command.argument);
      return;
    case CommandKind::kFilePath:
      actions.LogEvent("DialerAttached: " + command.argument);
      return;
  }
}

}  // namespace zentalo::companion
