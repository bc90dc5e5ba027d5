#pragma once

#include <windows.h>

#include <string>

#include "companion/app/address_book_actions.h"
#include "companion/app/companion_state.h"
#include "companion/app/win/tray_icon.h"
#include "companion/bridge/incoming_call.h"

// Incoming calls for the companion: the softphone's caller pop-up
// looked for on every poll tick, the caller's name asked of the address
// book, and the name it found shown as a balloon of the tray icon (unless
// the setting [Companion] CallerNameBalloon is 0).
namespace zentalo::companion {

// A hidden static child of the call status window whose text is the last
// balloon shown: its title, a line feed and its text. Like the state line
// in control 1007, it is there to be read, never seen.
inline constexpr int kCallerBalloonRecordId = 1008;

// What the watch asks of the companion.
class IncomingCallActions {
 public:
  virtual ~IncomingCallActions() = default;
  virtual void LogEvent(const std::string& event) = 0;
  // Waits while the message loop runs; false when the wait was abandoned.
  virtual bool Pause(unsigned milliseconds) = 0;
  // A new call ends the dial in progress.
  virtual void EndDialForIncomingCall() = 0;
  // Zentalo's own call history: the call with the name the softphone
  // showed or the address book found (empty when neither).
  virtual void RecordIncomingCall(const std::string& number, const std::string& name) = 0;
};

class IncomingCallWatch : private bridge::IncomingCallHost {
 public:
  IncomingCallWatch(CompanionState& state, TrayIcon& tray, AddressBookActions& addressBook,
                    std::string programFolder, IncomingCallActions& companion)
      : state_(state),
        tray_(tray),
        addressBook_(addressBook),
        programFolder_(std::move(programFolder)),
        companion_(companion) {}
  IncomingCallWatch(const IncomingCallWatch&) = delete;
  IncomingCallWatch& operator=(const IncomingCallWatch&) = delete;

  // One poll tick while a softphone window is held: detection runs when the
  // telephone is known (product id not 0) and the companion is ready.
  void Tick(HWND callStatusWindow);

 private:
  // bridge::IncomingCallHost.
  bool CallFlag() override;
  void EndCall() override;
  void BeginCall() override;
  void StoreCaller(const bridge::Caller& caller) override;
  void Log(const std::string& event) override;
  bool Wait(int milliseconds) override;
  int CallWindowTop() override;
  void ReadCallTexts(std::string& third, std::string& fourth) override;
  void SendLookup(const std::string& number) override;

  void ShowCallerBalloon(const std::string& name, const std::string& number);

  CompanionState& state_;
  TrayIcon& tray_;
  AddressBookActions& addressBook_;
  const std::string programFolder_;
  IncomingCallActions& companion_;
  HWND callStatusWindow_ = nullptr;
  // The pop-up found by this tick's search.
  HWND callWindow_ = nullptr;
  // The caller this tick stored, for the call history.
  bool callerStored_ = false;
  bridge::Caller caller_;
};

}  // namespace zentalo::companion
