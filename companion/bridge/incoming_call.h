#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Incoming-call detection: which window is the softphone's caller pop-up,
// and what one poll tick does with it.
namespace zentalo::bridge {

// The caller pop-up: an empty title, a class name containing "QWidget", a
// popup without minimize box and system menu, and an outer size of exactly
// 280 by 126 or 314 by 139.
bool IsIncomingCallWindow(std::string_view title, std::string_view className, std::uint32_t style, int width,
                          int height);

// Its third and fourth children's texts are read into buffers of this size
// (at most 31 characters).
inline constexpr int kCallTextBufferSize = 32;

// The waits of a new call: 250 ms before the texts are read, then 50 ms
// steps, at most 21, while the pop-up is not yet on screen.
inline constexpr int kCallSettleWaitMs = 250;
inline constexpr int kCallOpenStepMs = 50;
inline constexpr int kCallOpenMaxSteps = 21;

inline constexpr char kIncomingCallEvent[] = "IncomingCall";
inline constexpr char kWaitForWindowToOpenEvent[] = "WaitForWindowToOpen";
inline constexpr char kLookupCallerNameEvent[] = "LookupCallerName";

struct Caller {
  std::string name;
  std::string number;
};

// The caller from the third and fourth children's texts: with the fourth
// empty, the third is the number and there is no name.
Caller CallerFromTexts(const std::string& third, const std::string& fourth);

// What a tick needs from the companion and the window system.
class IncomingCallHost {
 public:
  virtual ~IncomingCallHost() = default;
  // The incoming-call flag (ct).
  virtual bool CallFlag() = 0;
  // No pop-up: flag 0, caller name and number empty.
  virtual void EndCall() = 0;
  // A new pop-up: flag 1 and the dial number emptied; a dial in progress
  // ends.
  virtual void BeginCall() = 0;
  virtual void StoreCaller(const Caller& caller) = 0;
  virtual void Log(const std::string& event) = 0;
  // Waits on the user-interface thread; false when the wait was abandoned
  // (the companion closing), which ends the tick at once.
  virtual bool Wait(int milliseconds) = 0;
  // The pop-up's top edge; a pop-up that has gone counts as on screen.
  virtual int CallWindowTop() = 0;
  // Its third and fourth children's texts; empty where a child is missing.
  virtual void ReadCallTexts(std::string& third, std::string& fourth) = 0;
  // LOOKUPCALLERNAME with the number to the address book.
  virtual void SendLookup(const std::string& number) = 0;
};

// One poll tick's detection, given whether the search found a pop-up. One
// pop-up gives one "IncomingCall" and at most one LOOKUPCALLERNAME, however
// many ticks see it; a number without a name is looked up. A tick whose
// wait was abandoned does nothing more.
void DetectIncomingCall(bool callWindowFound, IncomingCallHost& host);

}  // namespace zentalo::bridge
