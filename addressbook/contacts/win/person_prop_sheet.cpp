/*
 * Edits one contact through three pages that share a single working copy. Each page has a table
 * pairing control ids with fields; CContactPage walks it to fill the edits from the copy and, on
 * PSN_APPLY, to read them back. Between the two, OnCommand passes edit changes and "Go" clicks to
 * the page classes, which add only that behaviour. The caller's contact is written once, in Run,
 * after the sheet was confirmed.
 */
#include "addressbook/contacts/win/person_prop_sheet.h"

#include <iterator>

#include "addressbook/contacts/contact_edits.h"
#include "platform/controls/edit.h"
#include "resources/zentalo_resource.h"

namespace zentalo::addressbook {

using zentalo::platform::MessageMapEntry;
using zentalo::platform::OnNotifyCode;

namespace {

using FC = CContactPage::FieldControl;

// The display name goes in last, so that it stands whatever the name
// edits' change handling did while they were filled.
constexpr FC kPersonal[] = {
    {IDC_FIRST_NAME, Person::FirstName}, {IDC_MIDDLE_NAME, Person::MiddleName}, {IDC_LAST_NAME, Person::LastName},
    {IDC_NICKNAME, Person::Nickname},    {IDC_EMAIL, Person::Email},            {IDC_NOTES, Person::Notes},
    {IDC_DISPLAY_NAME, Person::DisplayName},
};
constexpr FC kHome[] = {
    {IDC_HOME_STREET, Person::HomeStreet},   {IDC_HOME_CITY, Person::HomeCity},
    {IDC_HOME_STATE, Person::HomeState},     {IDC_HOME_ZIP, Person::HomeZip},
    {IDC_HOME_COUNTRY, Person::HomeCountry}, {IDC_HOME_PHONE, Person::HomePhone},
    {IDC_HOME_FAX, Person::HomeFax},         {IDC_HOME_MOBILE, Person::HomeMobile},
    {IDC_HOME_WEB_PAGE, Person::HomeWebPage},
};
constexpr FC kWork[] = {
    {IDC_WORK_COMPANY, Person::WorkCompany},   {IDC_WORK_STREET, Person::WorkStreet},
    {IDC_WORK_CITY, Person::WorkCity},         {IDC_WORK_STATE, Person::WorkState},
    {IDC_WORK_ZIP, Person::WorkZip},           {IDC_WORK_COUNTRY, Person::WorkCountry},
    {IDC_WORK_JOB_TITLE, Person::WorkJobTitle}, {IDC_WORK_DEPT, Person::WorkDept},
    {IDC_WORK_OFFICE, Person::WorkOffice},     {IDC_WORK_PHONE, Person::WorkPhone},
    {IDC_WORK_FAX, Person::WorkFax},           {IDC_WORK_MOBILE, Person::WorkMobile},
    {IDC_WORK_WEB_PAGE, Person::WorkWebPage},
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
  // Set only after the whole table is in place: filling an edit can raise EN_CHANGE, and OnCommand
  // drops every notification until this flag is true. OnFilled therefore runs with all edits
  // complete.
  filled_ = true;
  OnFilled();
  return TRUE;
}

LRESULT CContactPage::OnApply(WPARAM, LPARAM) {
  // Every control in the table overwrites its field, changed or not, so an edit the user emptied
  // stores an empty text.
  for (std::size_t i = 0; i < count_; ++i) values_.Set(controls_[i].field, ControlText(controls_[i].controlId));
  return PSNRET_NOERROR;
}

LRESULT CContactPage::OnCommand(WPARAM wParam, LPARAM) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (!filled_) return 0;
  if (code == EN_CHANGE) OnControlChanged(id);
  // The code alone would not do, since BN_CLICKED is 0 and other controls and commands can arrive
  // with the same value; the two ids single out the "Go" buttons.
  if (code == BN_CLICKED && (id == IDC_HOME_GO || id == IDC_WORK_GO)) OnGoClicked(id);
  return 0;
}

CPersonalPage::CPersonalPage(Person& values) : CContactPage(values, kPersonal, std::size(kPersonal)) {}

void CPersonalPage::OnFilled() {
  // Decided once, from the values the page was filled with; later typing does not change the
  // decision.
  autoDisplayName_ = DisplayNameFollowsNames(values_[Person::DisplayName], values_[Person::FirstName]);
}

void CPersonalPage::OnControlChanged(int controlId) {
  if (!autoDisplayName_) return;
  if (controlId != IDC_FIRST_NAME && controlId != IDC_MIDDLE_NAME && controlId != IDC_LAST_NAME) return;
  // Writing the display name can raise EN_CHANGE again, but with its own id, which the check above
  // turns away, so this does not call itself without end.
  SetControlText(IDC_DISPLAY_NAME, ComposeDisplayName(ControlText(IDC_FIRST_NAME), ControlText(IDC_MIDDLE_NAME),
                                                      ControlText(IDC_LAST_NAME)));
}

CHomePage::CHomePage(Person& values, CompanionPeer& companion)
    : CContactPage(values, kHome, std::size(kHome)), companion_(companion) {}

// Takes the text from the edit because the shared values are not updated until the sheet is
// applied.
void CHomePage::OnGoClicked(int) { companion_.OpenWebPage(ControlText(IDC_HOME_WEB_PAGE)); }

CBusinessPage::CBusinessPage(Person& values, CompanionPeer& companion)
    : CContactPage(values, kWork, std::size(kWork)), companion_(companion) {}

void CBusinessPage::OnGoClicked(int) { companion_.OpenWebPage(ControlText(IDC_WORK_WEB_PAGE)); }

// The pages keep references to values_, not to `person`, so values_ has to stay declared before
// them and live as long as they do.
PersonPropSheet::PersonPropSheet(Person& person, CompanionPeer& companion)
    : person_(person), values_(person), personal_(values_), home_(values_, companion), work_(values_, companion) {}

bool PersonPropSheet::Run(HWND owner) {
  zentalo::platform::ModalPropertySheet sheet;
  sheet.AddPage(personal_, "Personal");
  sheet.AddPage(home_, "Home");
  sheet.AddPage(work_, "Work");
  // Any result but IDOK leaves the caller's contact untouched; what was typed stays in the working
  // copy.
  if (sheet.RunModal(owner, kCaption, PSH_NOAPPLYNOW) != IDOK) return false;
  person_ = values_;
  return true;
}

}  // namespace zentalo::addressbook
