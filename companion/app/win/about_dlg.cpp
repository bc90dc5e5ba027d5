#include "companion/app/win/about_dlg.h"

#include <string>

#include "common/release.h"
#include "platform/controls/control.h"
#include "resources/zentaloplugin_resource.h"

namespace zentalo::companion {

const platform::MessageMapEntry<CAboutDlg> CAboutDlg::kMessageMap[] = {
    {WM_INITDIALOG, &CAboutDlg::OnInitDialog},
    platform::OnCommandId<CAboutDlg>(IDOK, &CAboutDlg::OnEnd),
    platform::OnCommandId<CAboutDlg>(IDCANCEL, &CAboutDlg::OnEnd),
    {0, nullptr},
};

INT_PTR CAboutDlg::Run(HWND owner) { return RunModal(IDD_ABOUTBOX, owner); }

LRESULT CAboutDlg::OnInitDialog(WPARAM, LPARAM) {
  platform::Control(GetDlgItem(hwnd(), IDC_ABOUT_RELEASE)).SetText(std::string("Release: ") + kRelease);
  return TRUE;
}

LRESULT CAboutDlg::OnEnd(WPARAM wParam, LPARAM) {
  EndModal(LOWORD(wParam));
  return 0;
}

}  // namespace zentalo::companion
