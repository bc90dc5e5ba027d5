#include "addressbook/contacts/win/person_prop_sheet.h"

#include <iterator>

#include "addressbook/contacts/contact_edits.h"
#include "addressbook/contacts/win/companion_requests.h"
#include "resources/zentalo_resource.h"

using zentalo::platform::MessageMapEntry;
using zentalo::platform::OnNotifyCode;

namespace {

using FC = CContactPage::FieldControl;

// The display name goes in last, so that it stands whatever the name
// edits' change handling did while they were filled.
constexpr FC kPersonal[] = {
    {IDC_FIRST_NAME, CPerson::FirstName}, {IDC_MIDDLE_NAME, CPerson::MiddleName}, {IDC_LAST_NAME, CPerson::LastName},
    {IDC_NICKNAME, CPerson::Nickname},    {IDC_EMAIL, CPerson::Email},            {IDC_NOTES, CPerson::Notes},
    {IDC_DISPLAY_NAME, CPerson::DisplayName},
};
constexpr FC kHome[] = {
    {IDC_HOME_STREET, CPerson::HomeStreet},   {IDC_HOME_CITY, CPerson::HomeCity},
    {IDC_HOME_STATE, CPerson::HomeState},     {IDC_HOME_ZIP, CPerson::HomeZip},
    {IDC_HOME_COUNTRY, CPerson::HomeCountry}, {IDC_HOME_PHONE, CPerson::HomePhone},
    {IDC_HOME_FAX, CPerson::HomeFax},         {IDC_HOME_MOBILE, CPerson::HomeMobile},
    {IDC_HOME_WEB_PAGE, CPerson::HomeWebPage},
};
constexpr FC kWork[] = {
    {IDC_WORK_COMPANY, CPerson::WorkCompany},   {IDC_WORK_STREET, CPerson::WorkStreet},
    {IDC_WORK_CITY, CPerson::WorkCity},         {IDC_WORK_STATE, CPerson::WorkState},
    {IDC_WORK_ZIP, CPerson::WorkZip},           {IDC_WORK_COUNTRY, CPerson::WorkCountry},
    {IDC_WORK_JOB_TITLE, CPerson::WorkJobTitle}, {IDC_WORK_DEPT, CPerson::WorkDept},
    {IDC_WORK_OFFICE, CPerson::WorkOffice},     {IDC_WORK_PHONE, CPerson::WorkPhone},
    {IDC_WORK_FAX, CPerson::WorkFax},           {IDC_WORK_MOBILE, CPerson::WorkMobile},
    {IDC_WORK_WEB_PAGE, CPerson::WorkWebPage},
};

}  // namespace

const MessageMapEntry<CContactPage> CContactPage::kMessageMap[] = {
    {WM_INITDIALOG, &CContactPage::OnInitDialog},
    OnNotifyCode<CContactPage>(static_cast<UINT>(PSN_APPLY), &CContactPage::OnApply, WM_NOTIFY),
    {WM_COMMAND, &CContactPage::OnCommand},
    {0, nullptr},
};

std::string CContactPage::ControlText(int controlId) const {
  HWND control = GetDlgItem(hwnd(), controlId);
  const int length = GetWindowTextLengthA(control);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int read = GetWindowTextA(control, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(read > 0 ? read : 0));
  return text;
}

void CContactPage::SetControlText(int controlId, const std::string& text) {
  SetWindowTextA(GetDlgItem(hwnd(), controlId), text.c_str());
}

LRESULT CContactPage::OnInitDialog(WPARAM, LPARAM) {
  // Plain text, no limit: an edit holds as much as the contact has.
  for (std::size_t i = 0; i < count_; ++i) {
    SendDlgItemMessageA(hwnd(), controls_[i].controlId, EM_LIMITTEXT, 0, 0);
    SetControlText(controls_[i].controlId, std::string(values_[controls_[i].field]));
  }
  filled_ = true;
  OnFilled();
  return TRUE;
}

LRESULT CContactPage::OnApply(WPARAM, LPARAM) {
  for (std::size_t i = 0; i < count_; ++i) values_.Set(controls_[i].field, ControlText(controls_[i].controlId));
  return PSNRET_NOERROR;
}

LRESULT CContactPage::OnCommand(WPARAM wParam, LPARAM) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (!filled_) return 0;
  if (code == EN_CHANGE) OnControlChanged(id);
  if (code == BN_CLICKED && (id == IDC_HOME_GO || id == IDC_WORK_GO)) OnGoClicked(id);
  return 0;
}

CPersonalPage::CPersonalPage(CPerson& values) : CContactPage(values, kPersonal, std::size(kPersonal)) {}

void CPersonalPage::OnFilled() {
  autoDisplayName_ = DisplayNameFollowsNames(values_[CPerson::DisplayName], values_[CPerson::FirstName]);
}

void CPersonalPage::OnControlChanged(int controlId) {
  if (!autoDisplayName_) return;
  if (controlId != IDC_FIRST_NAME && controlId != IDC_MIDDLE_NAME && controlId != IDC_LAST_NAME) return;
  SetControlText(IDC_DISPLAY_NAME, ComposeDisplayName(ControlText(IDC_FIRST_NAME), ControlText(IDC_MIDDLE_NAME),
                                                      ControlText(IDC_LAST_NAME)));
}

CHomePage::CHomePage(CPerson& values) : CContactPage(values, kHome, std::size(kHome)) {}

void CHomePage::OnGoClicked(int) { OpenWebPage(ControlText(IDC_HOME_WEB_PAGE)); }

CBusinessPage::CBusinessPage(CPerson& values) : CContactPage(values, kWork, std::size(kWork)) {}

void CBusinessPage::OnGoClicked(int) { OpenWebPage(ControlText(IDC_WORK_WEB_PAGE)); }

CPersonPropSheet::CPersonPropSheet(CPerson& person)
    : person_(person), values_(person), personal_(values_), home_(values_), work_(values_) {}

bool CPersonPropSheet::Run(HWND owner) {
  zentalo::platform::ModalPropertySheet sheet;
  sheet.AddPage(personal_, "Personal");
  sheet.AddPage(home_, "Home");
  sheet.AddPage(work_, "Work");
  if (sheet.RunModal(owner, kCaption, PSH_NOAPPLYNOW) != IDOK) return false;
  person_ = values_;
  return true;
}
