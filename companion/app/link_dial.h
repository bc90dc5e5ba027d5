#pragma once

#include <chrono>
#include <optional>
#include <string>

// Zentalo's own: what a /dial start makes of the number it read, and a dial
// that it holds until the telephone is ready when it became the companion
// itself.
namespace zentalo::companion {

// How long a /dial start that found no companion running waits for the
// telephone to be ready before it gives up and says so.
inline constexpr std::chrono::seconds kLinkDialReadyLimit{60};
// How often it looks meanwhile.
inline constexpr unsigned kLinkDialLookMs = 100;

// A number holding "*" or "#" can be a carrier's service code (*72
// forwards every call, *67 hides the caller's number, #31# shows it): a
// link dials one only after the user has said yes to it.
bool NeedsConfirmation(const std::string& number);

// The question the user answers for such a number, which it shows as the
// keypad will press it.
std::string ConfirmationMessage(const std::string& number);

// The DIAL command text for a number read from a link; nothing when it
// would not fit a command buffer (it is refused then, never cut).
std::optional<std::string> DialCommandFor(const std::string& number);

// The message box text when the telephone was not ready in time.
std::string NotReadyMessage(const std::string& number);

class LinkDialActions {
 public:
  virtual ~LinkDialActions() = default;
  virtual bool TelephoneReady() = 0;
  // Hands the DIAL command text to the companion's own command handling,
  // the path every DIAL takes.
  virtual void HandleDialCommand(const std::string& text) = 0;
  virtual void ReportNotReady(const std::string& message) = 0;
  virtual void StartLookTimer(unsigned milliseconds) = 0;
};

// idle -> waiting (a look every kLinkDialLookMs) -> dialed or reported.
class PendingLinkDial {
 public:
  using Clock = std::chrono::steady_clock;
  explicit PendingLinkDial(LinkDialActions& actions) : actions_(actions) {}

  // `command` from DialCommandFor; the wait starts at `now`.
  void Begin(const std::string& command, const std::string& number, Clock::time_point now);
  void OnLookTimer(Clock::time_point now);
  bool waiting() const { return waiting_; }
  // The companion closes: nothing more is dialed or reported.
  void Cancel() { waiting_ = false; }

 private:
  LinkDialActions& actions_;
  std::string command_;
  std::string number_;
  Clock::time_point deadline_{};
  bool waiting_ = false;
};

}  // namespace zentalo::companion
