#include "platform/modal_scope.h"

#include <commctrl.h>
#include <prsht.h>

#include <vector>

namespace zentalo::platform {
namespace {

thread_local int t_depth = 0;

BOOL CALLBACK CollectDialog(HWND window, LPARAM found) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, ARRAYSIZE(name));
  if (lstrcmpW(name, L"#32770") == 0) reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
  return TRUE;
}

}  // namespace

ModalScope::ModalScope() { ++t_depth; }

ModalScope::~ModalScope() { --t_depth; }

bool ModalScope::Running() { return t_depth > 0; }

void CancelModalDialogs() {
  std::vector<HWND> dialogs;
  EnumThreadWindows(GetCurrentThreadId(), &CollectDialog, reinterpret_cast<LPARAM>(&dialogs));
  for (HWND dialog : dialogs) {
    if (!IsWindow(dialog)) continue;
    // A property sheet runs its own loop, which EndDialog does not end.
    if (FindWindowExW(dialog, nullptr, WC_TABCONTROLW, nullptr) != nullptr) {
      SendMessageW(dialog, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    } else {
      EndDialog(dialog, 0);
    }
  }
}

}  // namespace zentalo::platform
