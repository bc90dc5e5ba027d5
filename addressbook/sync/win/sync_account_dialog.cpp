#include "addressbook/sync/win/sync_account_dialog.h"

#include <utility>

#include "addressbook/sync/account_texts.h"
#include "addressbook/sync/dav_url.h"
#include "common/protocol/window_names.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/message_box.h"
#include "platform/secret_text.h"
#include "resources/zentalo_resource.h"

namespace zentalo::addressbook::sync {

using zentalo::platform::ComboBox;
using zentalo::platform::Edit;
using zentalo::platform::MessageMapEntry;
using zentalo::platform::OnCommandId;
using zentalo::platform::OnControl;

namespace {

// UTF-16 units: at most three UTF-8 bytes each, so that the password
// always fits the credential's 2560 bytes.
constexpr std::size_t kMaxPasswordUnits = 800;
constexpr std::size_t kMaxServerUnits = 1000;
constexpr std::size_t kMaxUserNameUnits = 256;

}  // namespace

const MessageMapEntry<CSyncAccountDialog> CSyncAccountDialog::kMessageMap[] = {
    {WM_INITDIALOG, &CSyncAccountDialog::OnInitDialog},
    {WM_DESTROY, &CSyncAccountDialog::OnDestroy},
    {kFindAnswered, &CSyncAccountDialog::OnFindAnswered},
    OnControl<CSyncAccountDialog>(IDC_SYNC_SERVER, EN_CHANGE, &CSyncAccountDialog::OnAccountEdited),
    OnControl<CSyncAccountDialog>(IDC_SYNC_USER_NAME, EN_CHANGE, &CSyncAccountDialog::OnAccountEdited),
    OnControl<CSyncAccountDialog>(IDC_SYNC_ADDRESS_BOOK, CBN_SELCHANGE, &CSyncAccountDialog::OnBookChosen),
    OnCommandId<CSyncAccountDialog>(IDC_SYNC_FIND, &CSyncAccountDialog::OnFind),
    OnCommandId<CSyncAccountDialog>(IDC_SYNC_REMOVE, &CSyncAccountDialog::OnRemove),
    OnCommandId<CSyncAccountDialog>(IDOK, &CSyncAccountDialog::OnOk),
    OnCommandId<CSyncAccountDialog>(IDCANCEL, &CSyncAccountDialog::OnCancel),
    {0, nullptr},
};

CSyncAccountDialog::CSyncAccountDialog(SettingsStore& settings, PasswordStore& passwords, AddressBookFinder& finder)
    : settings_(settings), passwords_(passwords), search_(finder) {}

INT_PTR CSyncAccountDialog::Run(HWND owner) { return RunModal(IDD_SYNC_ACCOUNT, owner); }

LRESULT CSyncAccountDialog::OnInitDialog(WPARAM, LPARAM) {
  Edit(Item(IDC_SYNC_SERVER)).LimitText(kMaxServerUnits);
  Edit(Item(IDC_SYNC_USER_NAME)).LimitText(kMaxUserNameUnits);
  Edit(Item(IDC_SYNC_PASSWORD)).LimitText(kMaxPasswordUnits);
  stored_ = LoadSyncAccount(settings_);
  if (stored_.present()) {
    filling_ = true;
    Edit(Item(IDC_SYNC_SERVER)).SetText(stored_.server);
    Edit(Item(IDC_SYNC_USER_NAME)).SetText(stored_.userName);
    filling_ = false;
    ShowBooks({{stored_.addressBook, stored_.addressBookName}}, 0);
    Edit(Item(IDC_SYNC_PASSWORD_NOTE)).SetText(kKeepPasswordNote);
  }
  EnableWindow(Item(IDC_SYNC_REMOVE), stored_.present() ? TRUE : FALSE);
  UpdateButtons();
  return TRUE;  // the first field takes the focus
}

LRESULT CSyncAccountDialog::OnDestroy(WPARAM, LPARAM) {
  // However the dialog ends (also cancelled while the program ends), a
  // Find still running is told to stop and its answer is dropped.
  search_.Cancel();
  zentalo::platform::ClearSecretText(Item(IDC_SYNC_PASSWORD));
  return 0;
}

std::string CSyncAccountDialog::FieldText(int id) const { return Edit(Item(id)).Text(); }

void CSyncAccountDialog::SetStatus(const std::string& text) { Edit(Item(IDC_SYNC_STATUS)).SetText(text); }

void CSyncAccountDialog::ShowBooks(std::vector<FoundAddressBook> books, int selected) {
  books_ = std::move(books);
  const ComboBox list(Item(IDC_SYNC_ADDRESS_BOOK));
  list.ResetContent();
  for (const FoundAddressBook& book : books_) list.AddItem(ShownName(book));
  list.Select(selected);
}

void CSyncAccountDialog::UpdateButtons() {
  const bool accountTyped = !FieldText(IDC_SYNC_SERVER).empty() && !FieldText(IDC_SYNC_USER_NAME).empty();
  const int chosen = ComboBox(Item(IDC_SYNC_ADDRESS_BOOK)).Selected();
  const bool bookChosen = chosen >= 0 && static_cast<std::size_t>(chosen) < books_.size();
  HWND find = Item(IDC_SYNC_FIND);
  const bool findEnabled = accountTyped && !search_.Running();
  // A disabled button keeps no focus: the keyboard moves on to the list.
  if (!findEnabled && GetFocus() == find) {
    SendMessageW(hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_SYNC_ADDRESS_BOOK)), TRUE);
  }
  EnableWindow(find, findEnabled ? TRUE : FALSE);
  EnableWindow(Item(IDOK), accountTyped && bookChosen ? TRUE : FALSE);
}

bool CSyncAccountDialog::StoredPassword(std::string& password) const {
  if (!stored_.present()) return false;
  if (FieldText(IDC_SYNC_SERVER) != stored_.server || FieldText(IDC_SYNC_USER_NAME) != stored_.userName) return false;
  return passwords_.Read(CredentialTarget(stored_), password);
}

LRESULT CSyncAccountDialog::OnAccountEdited(WPARAM, LPARAM) {
  if (filling_) return 0;
  // The address books found belong to the account as it was typed.
  search_.Cancel();
  ShowBooks({}, -1);
  SetStatus("");
  UpdateButtons();
  return 0;
}

LRESULT CSyncAccountDialog::OnBookChosen(WPARAM, LPARAM) {
  UpdateButtons();
  return 0;
}

bool CSyncAccountDialog::RefuseUserInfo() {
  if (!HasUserInfo(FieldText(IDC_SYNC_SERVER))) return false;
  SetStatus(kUserInfoInServerText);
  SendMessageW(hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_SYNC_SERVER)), TRUE);
  return true;
}

LRESULT CSyncAccountDialog::OnFind(WPARAM, LPARAM) {
  if (search_.Running()) return 0;
  if (RefuseUserInfo()) return 0;
  std::string password = zentalo::platform::ReadSecretText(Item(IDC_SYNC_PASSWORD));
  if (password.empty() && !StoredPassword(password)) {
    SetStatus(kPasswordNeededText);
    SendMessageW(hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_SYNC_PASSWORD)), TRUE);
    return 0;
  }
  const bool started = search_.Start(FieldText(IDC_SYNC_SERVER), FieldText(IDC_SYNC_USER_NAME), password, hwnd(),
                                     kFindAnswered);
  zentalo::platform::WipeSecret(password);
  if (!started) {
    SetStatus(FindAnswerText(DavStatus::kServerError, 0));
    return 0;
  }
  ShowBooks({}, -1);
  SetStatus(kFindingText);
  UpdateButtons();
  return 0;
}

LRESULT CSyncAccountDialog::OnFindAnswered(WPARAM number, LPARAM) {
  std::optional<AddressBookSearch::Answer> answer = search_.Take(number);
  if (!answer) return 0;  // an earlier Find's, cancelled
  SetStatus(FindAnswerText(answer->status, answer->found.size()));
  if (answer->status == DavStatus::kOk) {
    // The stored address book stays chosen when it is still there; a
    // single one is the choice.
    int selected = answer->found.size() == 1 ? 0 : -1;
    for (std::size_t i = 0; i < answer->found.size(); ++i) {
      if (stored_.present() && answer->found[i].url == stored_.addressBook) selected = static_cast<int>(i);
    }
    ShowBooks(std::move(answer->found), selected);
  }
  UpdateButtons();
  if (!books_.empty()) SendMessageW(hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_SYNC_ADDRESS_BOOK)), TRUE);
  return 0;
}

LRESULT CSyncAccountDialog::OnOk(WPARAM, LPARAM) {
  if (RefuseUserInfo()) return 0;
  const int chosen = ComboBox(Item(IDC_SYNC_ADDRESS_BOOK)).Selected();
  if (chosen < 0 || static_cast<std::size_t>(chosen) >= books_.size()) return 0;
  SyncAccount account;
  account.server = FieldText(IDC_SYNC_SERVER);
  account.userName = FieldText(IDC_SYNC_USER_NAME);
  account.addressBook = books_[static_cast<std::size_t>(chosen)].url;
  account.addressBookName = books_[static_cast<std::size_t>(chosen)].displayName;
  account.intervalMinutes = stored_.intervalMinutes;
  if (!account.present()) return 0;

  std::string password = zentalo::platform::ReadSecretText(Item(IDC_SYNC_PASSWORD));
  if (password.empty() && !StoredPassword(password)) {
    SetStatus(kPasswordNeededText);
    SendMessageW(hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_SYNC_PASSWORD)), TRUE);
    return 0;
  }
  const std::string target = CredentialTarget(account);
  const bool written = passwords_.Write(target, account.userName, password);
  zentalo::platform::WipeSecret(password);
  if (!written) {
    SetStatus(kPasswordNotStoredText);
    return 0;
  }
  // Another user or address book: the old credential names an account
  // that is no longer kept.
  if (stored_.present() && CredentialTarget(stored_) != target) passwords_.Remove(CredentialTarget(stored_));
  search_.Cancel();
  SaveSyncAccount(settings_, account);
  EndModal(IDOK);
  return 0;
}

LRESULT CSyncAccountDialog::OnCancel(WPARAM, LPARAM) {
  search_.Cancel();
  EndModal(IDCANCEL);
  return 0;
}

LRESULT CSyncAccountDialog::OnRemove(WPARAM, LPARAM) {
  if (!stored_.present()) return 0;
  const int answer = zentalo::platform::ShowMessageBox(hwnd(), kRemoveQuestion, zentalo::protocol::kAddressBookWindowTitle,
                                                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  // No, or the program began to end while it asked.
  if (answer != IDYES || hwnd() == nullptr) return 0;
  passwords_.Remove(CredentialTarget(stored_));
  ForgetSyncAccount(settings_);
  search_.Cancel();
  EndModal(kRemoved);
  return 0;
}

}  // namespace zentalo::addressbook::sync
