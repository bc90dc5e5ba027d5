#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// Zentalo's own: the /dial, /register and /unregister switches, and a dial
// that a /dial start holds until the telephone is ready when it became the
// companion itself.
namespace zentalo::companion {

inline constexpr char kDialSwitch[] = "/dial";
inline constexpr char kRegisterSwitch[] = "/register";
inline constexpr char kUnregisterSwitch[] = "/unregister";

// How long a /dial start that found no companion running waits for the
// telephone to be ready before it gives up and says so.
inline constexpr std::chrono::seconds kLinkDialReadyLimit{60};
// How often it looks meanwhile.
inline constexpr unsigned kLinkDialLookMs = 100;

enum class LinkSwitch { kNone, kDial, kRegister, kUnregister };

struct LinkRequest {
  LinkSwitch command = LinkSwitch::kNone;
  // The word after /dial (empty when there is none).
  std::string link;
};

// The first of the three switches on the command line, compared without
// regard to case; a quoted link stays one word.
LinkRequest ReadLinkSwitches(std::string_view commandLine);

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
