#pragma once

#include <optional>
#include <string>

#include "companion/app/start_switches.h"

// Zentalo's own: what a start with /dial, /register or /unregister decides
// before, or instead of, running as the companion. The decision is here;
// the registry, the message boxes and the hand-over are the actions'.
namespace zentalo::companion {

// A link read, confirmed where it had to be, and ready to be handed on.
struct LinkDialRequest {
  std::string command;  // the DIAL command text
  std::string number;
};

enum class LinkStart { kRunCompanion, kEnd };

inline constexpr char kRegisterFailedMessage[] = "Zentalo could not register itself for telephone links.";
inline constexpr char kUnregisterFailedMessage[] = "Zentalo could not remove its registration for telephone links.";

class LinkStartActions {
 public:
  virtual ~LinkStartActions() = default;
  // Each true when it succeeded.
  virtual bool RegisterLinks() = 0;
  virtual bool UnregisterLinks() = 0;
  // A message box with OK.
  virtual void Say(const std::string& message) = 0;
  // A message box with Yes and No, No the default; true for Yes.
  virtual bool Confirm(const std::string& message) = 0;
};

// /register and /unregister do their work and end (saying so only on
// failure). /dial reads its link: a refused one, or one whose command would
// not fit, is said and ends; one that NeedsConfirmation is asked about, and
// a No ends; a good one fills `dial`. Without a switch nothing happens.
// Everything here comes before the start hands anything to a companion,
// running or its own.
LinkStart DecideLinkStart(const StartSwitches& switches, LinkStartActions& actions,
                          std::optional<LinkDialRequest>* dial);

}  // namespace zentalo::companion
