#include "companion/bridge/incoming_call.h"

#include "common/protocol/softphone_interface.h"

namespace zentalo::bridge {

bool IsIncomingCallWindow(std::string_view title, std::string_view className, std::uint32_t style, int width,
                          int height) {
  const bool size = (width == softphone::kCallWindowSmallWidth && height == softphone::kCallWindowSmallHeight) ||
                    (width == softphone::kCallWindowLargeWidth && height == softphone::kCallWindowLargeHeight);
  return title.empty() && className.find(softphone::kWindowClass) != std::string_view::npos &&
         (style & softphone::kStylePopup) != 0 && (style & softphone::kStyleMinimizeBox) == 0 &&
         (style & softphone::kStyleSysMenu) == 0 && size;
}

Caller CallerFromTexts(const std::string& third, const std::string& fourth) {
  if (fourth.empty()) return {std::string(), third};
  return {third, fourth};
}

void DetectIncomingCall(bool callWindowFound, IncomingCallHost& host) {
  if (!callWindowFound) {
    host.EndCall();
    return;
  }
  if (host.CallFlag()) return;  // this pop-up has been handled

  host.BeginCall();
  host.Log(kIncomingCallEvent);
  if (!host.Wait(kCallSettleWaitMs)) return;
  int top = host.CallWindowTop();
  for (int step = 0; step < kCallOpenMaxSteps && top < 0; ++step) {
    if (!host.Wait(kCallOpenStepMs)) return;
    top = host.CallWindowTop();
    host.Log(kWaitForWindowToOpenEvent);
  }
  std::string third;
  std::string fourth;
  host.ReadCallTexts(third, fourth);
  const Caller caller = CallerFromTexts(third, fourth);
  host.StoreCaller(caller);
  if (!caller.number.empty() && caller.name.empty()) {
    host.Log(kLookupCallerNameEvent);
    host.SendLookup(caller.number);
  }
}

}  // namespace zentalo::bridge
