#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "companion/app/caller_name_notice.h"
#include "companion/app/companion_state.h"
#include "companion/app/win/tray_icon.h"
#include "companion/bridge/incoming_call.h"

// Incoming calls for the call status window: the softphone's caller pop-up
// looked for on every poll tick, the caller's name asked of the address
// book, and the name it found shown as a balloon of the tray icon (unless
// the setting [Companion] CallerNameBalloon is 0).
namespace zentalo::companion {

// A hidden static child of the call status window whose text is the last
// balloon shown: its title, a line feed and its text. Like the state line
// in control 1007, it is there to be read, never seen.
inline constexpr int kCallerBalloonRecordId = 1008;

class IncomingCallWatch : private bridge::IncomingCallHost {
 public:
  // `pause` waits the given milliseconds while the message loop runs.
  IncomingCallWatch(CompanionState& state, TrayIcon& tray, std::string programFolder,
                    std::function<void(const std::string&)> log, std::function<bool(int)> pause)
      : state_(state),
        tray_(tray),
        programFolder_(std::move(programFolder)),
        log_(std::move(log)),
        pause_(std::move(pause)) {}
  IncomingCallWatch(const IncomingCallWatch&) = delete;
  IncomingCallWatch& operator=(const IncomingCallWatch&) = delete;

  // One poll tick while a softphone window is held: detection runs when the
  // telephone is known (product id not 0) and the companion is ready.
  void Tick(HWND callStatusWindow);

  // Every command text the call status window receives: the address book's
  // report of a found name arrives among them during the lookup.
  void ObserveCommand(const std::string& text) { notice_.Observe(text); }

 private:
  // bridge::IncomingCallHost.
  bool CallFlag() override;
  void EndCall() override;
  void BeginCall() override;
  void StoreCaller(const bridge::Caller& caller) override;
  void Log(const std::string& event) override;
  void Wait(int milliseconds) override;
  int CallWindowTop() override;
  void ReadCallTexts(std::string& third, std::string& fourth) override;
  void SendLookup(const std::string& number) override;

  void ShowCallerBalloon(const std::string& name, const std::string& number);

  CompanionState& state_;
  TrayIcon& tray_;
  const std::string programFolder_;
  std::function<void(const std::string&)> log_;
  std::function<bool(int)> pause_;
  CallerNameNotice notice_;
  HWND callStatusWindow_ = nullptr;
  // The pop-up found by this tick's search.
  HWND callWindow_ = nullptr;
};

}  // namespace zentalo::companion
