#pragma once

#include <windows.h>

#include "platform/dialog.h"

namespace zentalo::companion {

// The About box: program name, release, OK.
class CAboutDlg : public platform::MessageMapped<CAboutDlg, platform::Dialog> {
 public:
  static const platform::MessageMapEntry<CAboutDlg> kMessageMap[];

  INT_PTR Run(HWND owner);
  void Close() { EndModal(IDCANCEL); }

 private:
  LRESULT OnInitDialog(WPARAM, LPARAM);
  // OK or Cancel (Escape, the close box): ends the box with that id.
  LRESULT OnEnd(WPARAM wParam, LPARAM);
};

}  // namespace zentalo::companion
