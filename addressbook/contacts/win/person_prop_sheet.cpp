#include "addressbook/contacts/win/person_prop_sheet.h"

#include <iterator>

#include "addressbook/contacts/contact_edits.h"
#include "platform/controls/edit.h"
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

zentalo::platform::Edit CContactPage::EditControl(int controlId) const {
  return zentalo::platform::Edit(GetDlgItem(hwnd(), controlId));
}

std::string CContactPage::ControlText(int controlId) const { return EditControl(controlId).Text(); }

void CContactPage::SetControlText(int controlId, const std::string& text) { EditControl(controlId).SetText(text); }

LRESULT CContactPage::OnInitDialog(WPARAM, LPARAM) {
  // Plain text, no limit: an edit holds as much as the contact has.
  for (std::size_t i = 0; i < count_; ++i) {
    EditControl(controls_[i].controlId).LimitText(0);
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

CHomePage::CHomePage(CPerson& values, zentalo::addressbook::CompanionPeer& companion)
    : CContactPage(values, kHome, std::size(kHome)), companion_(companion) {}

void CHomePage::OnGoClicked(int) { companion_.OpenWebPage(ControlText(IDC_HOME_WEB_PAGE)); }

CBusinessPage::CBusinessPage(CPerson& values, zentalo::addressbook::CompanionPeer& companion)
    : CContactPage(values, kWork, std::size(kWork)), companion_(companion) {}

void CBusinessPage::OnGoClicked(int) { companion_.OpenWebPage(ControlText(IDC_WORK_WEB_PAGE)); }

CPersonPropSheet::CPersonPropSheet(CPerson& person, zentalo::addressbook::CompanionPeer& companion)
    : person_(person), values_(person), personal_(values_), home_(values_, companion), work_(values_, companion) {}

bool CPersonPropSheet::Run(HWND owner) {
  zentalo::platform::ModalPropertySheet sheet;
  sheet.AddPage(personal_, "Personal");
  sheet.AddPage(home_, "Home");
  sheet.AddPage(work_, "Work");
  if (sheet.RunModal(owner, kCaption, PSH_NOAPPLYNOW) != IDOK) return false;
  person_ = values_;
  return true;
}
