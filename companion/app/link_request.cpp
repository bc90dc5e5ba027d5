#include "companion/app/link_request.h"

#include "common/phone_link.h"
#include "companion/app/link_dial.h"

namespace zentalo::companion {

LinkStart DecideLinkStart(const StartSwitches& switches, LinkStartActions& actions,
                          std::optional<LinkDialRequest>* dial) {
  switch (switches.command) {
    case LinkSwitch::kNone:
      return LinkStart::kRunCompanion;
    case LinkSwitch::kRegister:
      if (!actions.RegisterLinks()) actions.Say(kRegisterFailedMessage);
      return LinkStart::kEnd;
    case LinkSwitch::kUnregister:
      if (!actions.UnregisterLinks()) actions.Say(kUnregisterFailedMessage);
      return LinkStart::kEnd;
    case LinkSwitch::kDial:
      break;
  }
  const PhoneLink link = ReadPhoneLink(switches.link);
  if (!link.ok()) {
    actions.Say(LinkRefusalMessage(link.refusal));
    return LinkStart::kEnd;
  }
  const std::optional<std::string> command = DialCommandFor(link.number);
  if (!command) {
    actions.Say(LinkRefusalMessage(LinkRefusal::kTooLong));
    return LinkStart::kEnd;
  }
  if (NeedsConfirmation(link.number) && !actions.Confirm(ConfirmationMessage(link.number))) return LinkStart::kEnd;
  *dial = LinkDialRequest{*command, link.number};
  return LinkStart::kRunCompanion;
}

}  // namespace zentalo::companion
