#include "companion/app/win/link_start.h"

#include <windows.h>

#include "common/win/command_channel.h"
#include "companion/app/link_dial.h"
#include "companion/app/state_line.h"
#include "companion/app/win/link_registration.h"
#include "platform/message_box.h"

namespace zentalo::companion {
namespace {

// A companion started a moment ago has its mutex before its window.
constexpr DWORD kCompanionWindowWaitMs = 10000;
constexpr DWORD kCompanionWindowLookMs = 50;

void Say(const std::string& message) { platform::ShowMessageBox(nullptr, message, kProgramName, MB_OK); }

class LinkStartWin : public LinkStartActions {
 public:
  explicit LinkStartWin(const std::string& companionPath) : companionPath_(companionPath) {}
  bool RegisterLinks() override { return companion::RegisterLinks(companionPath_); }
  bool UnregisterLinks() override { return companion::UnregisterLinks(); }
  void Say(const std::string& message) override { companion::Say(message); }
  // Not dialing is the default: an Enter pressed without reading dials nothing.
  bool Confirm(const std::string& message) override {
    return platform::ShowMessageBox(nullptr, message, kProgramName,
                                    MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
  }

 private:
  const std::string& companionPath_;
};

}  // namespace

LinkStart BeginLinkSwitches(const StartSwitches& switches, const std::string& companionPath,
                            std::optional<LinkDialRequest>* dial) {
  LinkStartWin actions(companionPath);
  return DecideLinkStart(switches, actions, dial);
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
