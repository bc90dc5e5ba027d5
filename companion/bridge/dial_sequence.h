#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/phone/phone_regions.h"

// Dialing a number on the softphone's own keypad, one character per tick of
// a one-shot timer. Every wait (for the softphone to come on screen, the
// one-second pause of an "s") is a timer too, never a sleep: the companion's
// user-interface thread goes back to its message loop between ticks and so
// keeps answering the tray, the address book and the softphone, whose own
// thread waits on every report keyrelay sends.
namespace zentalo::bridge {

// The keys of `number` on the home line (phone::DialKeys: "+44 20 7946
// 0958" from the United States is 011442079460958, letters are their
// digits, an extension follows a pause), each "," of them "sss", three
// one-second pauses.
std::string CleanDialNumber(std::string_view number, const phone::PhoneRegion& home);

// The title number of the keypad widget a character presses: "1"-"9" are
// 1027-1035, "0" 1036, "*" 1037, "#" 1038. Nothing for any other character
// ("s" is a pause; everything else is skipped).
std::optional<int> KeypadWidgetFor(char c);

inline constexpr char kPause = 's';

// The two one-shot timers dialing uses: the next keypad press, and the next
// look for the softphone while waiting for it.
enum class DialTimer { kStep, kShow };

inline constexpr unsigned kStepMs = 1;
inline constexpr unsigned kPauseMs = 1000;
// Waiting for the softphone to come on screen: a look every 250 ms, at most
// 80 more looks after the first (20 seconds).
inline constexpr unsigned kShowLookMs = 250;
inline constexpr int kShowLooks = 80;

// What a fresh search for the softphone window found. Off screen: its top
// edge is above the top of the screen, as for a minimised window.
enum class SoftphoneView { kNotFound, kOnScreen, kOffScreen };

// The window-system work of dialing; the companion implements it, tests
// record it.
class DialActions {
 public:
  virtual ~DialActions() = default;
  // The cleaned number being dialed, for the companion state's dial number.
  virtual void ShowDialNumber(const std::string& number) = 0;
  // The country of the line dialed through (the setting [Phone] HomeCountry).
  virtual const phone::PhoneRegion& HomeLine() = 0;
  // The address book's window made non-topmost, shown, then hidden.
  virtual void HideAddressBook() = 0;
  virtual SoftphoneView LookForSoftphone() = 0;
  // Posts WM_RELAUNCH_SOFTPHONE to the window the last look found.
  virtual void RelaunchSoftphone() = 0;
  // One press and release of the held softphone's keypad widget.
  virtual void PressKeypadWidget(int widget) = 0;
  virtual void StartTimer(DialTimer timer, unsigned milliseconds) = 0;
  virtual void StopTimer(DialTimer timer) = 0;
};

// idle -> (waiting for the softphone) -> stepping -> idle
class DialSequence {
 public:
  explicit DialSequence(DialActions& actions) : actions_(actions) {}

  // A DIAL of `number`: clean it, hide the address book and start
  // stepping, or first wait for the softphone to come on screen (an
  // off-screen one is asked to come back). A dial in progress is replaced
  // and starts over from the new number's first character; an empty number
  // dials nothing and only ends it.
  //
  // When no softphone window is found at all it is waited for in the same
  // way (there is nothing to ask to come back); one that appears on screen
  // within the 20 seconds is dialed, otherwise the dial is dropped without
  // a click.
  void Start(const std::string& number);
  void OnShowTimer();
  void OnStepTimer();
  // STOPDIALING: no further character goes out. A dial still waiting for
  // the softphone ends too: nothing is pressed when the softphone shows.
  void Stop();
  // A new incoming call ends the dial before its next press.
  void StopForIncomingCall() { Stop(); }
  // The companion closes: no timer is left running.
  void Cancel() { Stop(); }

 private:
  DialActions& actions_;
  std::string number_;
  std::size_t position_ = 0;
  int looksLeft_ = 0;
};

}  // namespace zentalo::bridge
