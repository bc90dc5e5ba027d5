#include "companion/app/win/link_start.h"

#include <windows.h>

#include "common/win/command_channel.h"
#include "common/phone_link.h"
#include "companion/app/state_line.h"
#include "companion/app/win/link_registration.h"
#include "platform/message_box.h"

namespace zentalo::companion {
namespace {

// A companion started a moment ago has its mutex before its window.
constexpr DWORD kCompanionWindowWaitMs = 10000;
constexpr DWORD kCompanionWindowLookMs = 50;

void Say(const std::string& message) { platform::ShowMessageBox(nullptr, message, kProgramName, MB_OK); }

}  // namespace

LinkStart BeginLinkSwitches(const LinkRequest& request, const std::string& companionPath,
                            std::optional<LinkDialRequest>* dial) {
  switch (request.command) {
    case LinkSwitch::kNone:
      return LinkStart::kRunCompanion;
    case LinkSwitch::kRegister:
      if (!RegisterLinks(companionPath)) Say("Zentalo could not register itself for telephone links.");
      return LinkStart::kEnd;
    case LinkSwitch::kUnregister:
      if (!UnregisterLinks()) Say("Zentalo could not remove its registration for telephone links.");
      return LinkStart::kEnd;
    case LinkSwitch::kDial:
      break;
  }
  const PhoneLink link = ReadPhoneLink(request.link);
  if (!link.ok()) {
    Say(LinkRefusalMessage(link.refusal));
    return LinkStart::kEnd;
  }
  const std::optional<std::string> command = DialCommandFor(link.number);
  if (!command) {
    Say(LinkRefusalMessage(LinkRefusal::kTooLong));
    return LinkStart::kEnd;
  }
  *dial = LinkDialRequest{*command, link.number};
  return LinkStart::kRunCompanion;
}

void ForwardLinkDial(const LinkDialRequest& dial) {
  // This start has no window of its own: waiting here holds up nobody.
  const DWORD start = GetTickCount();
  HWND companion = FindCallStatusWindow();
  while (companion == nullptr && GetTickCount() - start < kCompanionWindowWaitMs) {
    Sleep(kCompanionWindowLookMs);
    companion = FindCallStatusWindow();
  }
  if (companion == nullptr) {
    Say("Zentalo could not dial " + dial.number + ": the running companion does not answer.");
    return;
  }
  // A companion whose telephone is not ready yet drops DIAL: try again
  // until it takes it, as long as a first start would wait.
  const DWORD limitMs = static_cast<DWORD>(kLinkDialReadyLimit.count()) * 1000;
  const DWORD waitStart = GetTickCount();
  while (!SendCommand(companion, dial.command)) {
    if (GetTickCount() - waitStart >= limitMs) {
      Say(NotReadyMessage(dial.number));
      return;
    }
    Sleep(kLinkDialLookMs);
    if (HWND again = FindCallStatusWindow()) companion = again;
  }
}

}  // namespace zentalo::companion
