#pragma once

// The address book's last moments: CLOSE from the companion, or the
// companion found gone, ends the main window for good. The window hides,
// whatever a dialog open now answers counts as cancelled, the contacts are
// saved as they stand, and the window goes. A dialog's loop, and the
// command waiting for its answer, may run below the call that ends it:
// destroying the dialog's owner under them would leave both working on
// windows that are gone, so the dialogs are cancelled first and the window
// goes at a later look, once none runs.
namespace zentalo::addressbook {

class FrameEndingActions {
 public:
  virtual ~FrameEndingActions() = default;
  virtual void StopWatchdog() = 0;
  virtual void HideWindow() = 0;
  // Whatever a dialog open now answers counts as cancelled.
  virtual void EndCommands() = 0;
  virtual void SaveModified() = 0;
  virtual bool ModalDialogRunning() = 0;
  virtual void CancelModalDialogs() = 0;
  virtual void StartLookTimer() = 0;
  virtual void EndWindow() = 0;
};

class FrameEnding {
 public:
  explicit FrameEnding(FrameEndingActions& actions) : actions_(actions) {}

  // Saves for the last time and ends the window, at once or at a later
  // look. A second call does nothing.
  void Begin();
  // The look timer: the window goes once no dialog runs (a dialog still
  // coming up at the first try is cancelled now).
  void OnLookTimer();
  // Saved for the last time: nothing more is handled.
  bool ending() const { return ending_; }

 private:
  FrameEndingActions& actions_;
  bool ending_ = false;
};

}  // namespace zentalo::addressbook
