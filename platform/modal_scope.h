#pragma once

#include <windows.h>

#include "common/no_copy.h"

// The modal loops of the user-interface thread: message boxes, dialogs,
// property sheets and file dialogs. A window that must go while one of them
// runs (a program told to end) cancels them and waits until they have
// returned: destroying the owner of a running modal loop leaves that loop,
// and the code that waits for its answer, working on a window that is gone.
namespace zentalo::platform {

// Marks a modal loop running on the calling thread for as long as it lives.
// Every modal call of this library holds one.
class ModalScope : NoCopy {
 public:
  ModalScope();
  ~ModalScope();

  // Whether a modal loop runs on the calling thread.
  static bool Running();
};

// Ends every dialog box, message box and property sheet of the calling
// thread as cancelled: a property sheet by its Cancel button (its pages
// apply nothing), any other dialog with the result 0, which no message box
// button and no chosen file has. Each modal call returns once its loop
// sees the end.
void CancelModalDialogs();

}  // namespace zentalo::platform
