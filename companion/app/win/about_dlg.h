#pragma once

#include <windows.h>

#include "platform/dialog.h"

namespace zentalo::companion {

// The About box: program name, release, OK.
class CAboutDlg : public platform::MessageMapped<CAboutDlg, platform::Dialog> {
 public:
  static const platform::MessageMapEntry<CAboutDlg> kMessageMap[];

  INT_PTR Run(HWND owner);
  bool IsOpen() const { return hwnd() != nullptr; }
  void Close() { EndModal(IDCANCEL); }

 private:
  LRESULT OnInitDialog(WPARAM, LPARAM);
  LRESULT OnCommand(WPARAM wParam, LPARAM);
};

}  // namespace zentalo::companion
