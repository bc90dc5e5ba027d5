#pragma once

#include <string>
#include <string_view>

#include "companion/app/companion_state.h"

// What the companion does with a command text received on the command
// channel: split, ready gate, argument derivation, and which action runs.
namespace zentalo::companion {

inline constexpr char kCreateEmailFailMessage[] =
    "Unable to open create new e-mail in default e-mail client";
inline constexpr char kOpenUrlFailMessage[] = "Unable to open URL in default browser";

// The platform work a command leads to; the companion's core implements it.
class CommandActions {
 public:
  virtual ~CommandActions() = default;
  virtual void LogEvent(const std::string& event) = 0;
  virtual void StartDialing() = 0;
  // Ends the dial clicking in progress (the dial step timer).
  virtual void StopDialing() = 0;
  virtual void ShowContacts() = 0;
  // Asks the shell to open `target`; true when it reports success.
  virtual bool OpenWithShell(const std::string& target) = 0;
  // After a mail or web page was opened: the address book's window is made
  // non-topmost, shown and hidden, so that the new window comes forward.
  virtual void SettleAddressBook() = 0;
  // The message box of a refused or failed EMAIL or OPENURL.
  virtual void ShowFailure(const std::string& message) = 0;
};

enum class CommandKind {
  kNone,
  kDial,
  kEmail,
  kOpenUrl,
  kOpenContacts,
  kStopDialing,
  kLogData,
  kFilePath,
};

struct Command {
  CommandKind kind = CommandKind::kNone;
  std::string argument;
};

// The command a text stands for. DIAL, EMAIL, OPENURL, OPENCONTACTS and
// STOPDIALING count only when `ready`; LOGDATA and FILEPATH always. Verbs
// are compared exactly and with case; anything else is kNone.
Command InterpretCommand(std::string_view text, bool ready);

// Only what the address book sends is handed to the shell: a mail address
// ("mailto:...") for EMAIL, a web address ("http://" or "https://") for
// OPENURL, compared without regard to case. Anything else could make the
// shell start a program or open a file for any local process that sends us
// a command, so it is refused exactly like a shell failure.
bool IsMailAddress(std::string_view target);
bool IsWebAddress(std::string_view target);

// Carries out a received command text.
void HandleCommand(std::string_view text, CompanionState& state, CommandActions& actions);

}  // namespace zentalo::companion
