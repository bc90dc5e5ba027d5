#include "companion/app/win/companion_app.h"

#include "common/program_folder.h"
#include "companion/app/win/call_status_dlg.h"
#include "companion/app/win/link_start.h"
#include "companion/app/win/this_start.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "platform/named_mutex.h"
#include "platform/scoped_handle.h"
#include "platform/window.h"

namespace zentalo::companion {
namespace {

// Owns the call status window so that it gets no taskbar button.
class HiddenFrame : public platform::MessageMapped<HiddenFrame> {
 public:
  static const platform::MessageMapEntry<HiddenFrame> kMessageMap[];
};

const platform::MessageMapEntry<HiddenFrame> HiddenFrame::kMessageMap[] = {{0, nullptr}};

}  // namespace

int CompanionApp::Run() {
  // Zentalo's own: the link switches. A refused or unconfirmed link,
  // /register and /unregister end here, before anything of the companion
  // exists.
  std::optional<LinkDialRequest> linkDial;
  const std::string companionPath = platform::Application::ModulePath();
  if (BeginLinkSwitches(ThisStart(), companionPath, &linkDial) == LinkStart::kEnd) {
    return 0;
  }

  // The handle stays open until the process ends, keeping the name alive;
  // ownership is given back at once so nobody waits on it.
  static platform::ScopedHandle instanceMutex;
  bool alreadyRunning = false;
  instanceMutex = platform::CreateNamedMutex(kSingleInstanceMutex, true, &alreadyRunning);
  if (instanceMutex) ReleaseMutex(instanceMutex.get());
  if (alreadyRunning && linkDial) {
    // Zentalo's own: a link clicked while the companion runs goes to it.
    ForwardLinkDial(*linkDial);
    return 0;
  }
  if (alreadyRunning) {
    platform::ShowMessageBox(nullptr, kAlreadyRunningMessage, "Warning", MB_OK);
    return 0;
  }

  HiddenFrame frame;
  frame.Create("ZentaloPluginFrame", "", WS_OVERLAPPEDWINDOW, 0, CW_USEDEFAULT, CW_USEDEFAULT,
               CW_USEDEFAULT, CW_USEDEFAULT);

  CCallStatusDlg callStatus(FolderOfPath(companionPath));
  callStatus.Run(frame.hwnd(), std::move(linkDial));
  frame.Destroy();
  return 0;
}

}  // namespace zentalo::companion
