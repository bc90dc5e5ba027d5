#include "companion/app/win/about_dlg.h"

#include <string>

#include "common/release.h"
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
  SetDlgItemTextA(hwnd(), IDC_ABOUT_RELEASE, (std::string("Release: ") + kRelease).c_str());
  return TRUE;
}

LRESULT CAboutDlg::OnEnd(WPARAM wParam, LPARAM) {
  EndModal(LOWORD(wParam));
  return 0;
}

}  // namespace zentalo::companion
