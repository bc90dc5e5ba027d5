/*
 * Runs the closing steps once, then looks again by timer until no modal dialog runs.
 */
#include "addressbook/shell/frame_ending.h"

namespace zentalo::addressbook {

void FrameEnding::Begin() {
  if (ending_) return;
  // Set before the actions, so a Begin called from within one returns at once.
  ending_ = true;
  actions_.StopWatchdog();
  actions_.HideWindow();
  actions_.EndCommands();
  actions_.SaveModified();
  OnLookTimer();
}

void FrameEnding::OnLookTimer() {
  if (!actions_.ModalDialogRunning()) {
    actions_.EndWindow();
    return;
  }
  actions_.CancelModalDialogs();
  actions_.StartLookTimer();
}

}  // namespace zentalo::addressbook
