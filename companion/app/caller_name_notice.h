#pragma once

#include <string>
#include <string_view>

// Showing the user the caller's name the address book found. The address
// book reports it only in its found line (common/protocol/caller_name_line.h),
// which it sends as LOGDATA while the companion's LOOKUPCALLERNAME is still
// under way. Only a report that arrives then is taken; the same
// line at any other time is logged and nothing more.
namespace zentalo::companion {

inline constexpr char kCallerBalloonTitle[] = "Incoming call";

class CallerNameNotice {
 public:
  // Just before LOOKUPCALLERNAME is sent.
  void BeginLookup();
  // Every command text the call status window receives.
  void Observe(std::string_view commandText);
  // Just after the send has returned: the reported name, or empty text.
  std::string EndLookup();

 private:
  bool underWay_ = false;
  std::string name_;
};

// The balloon's text: the caller's name, a line break and the number.
std::string CallerBalloonText(std::string_view name, std::string_view number);

}  // namespace zentalo::companion
