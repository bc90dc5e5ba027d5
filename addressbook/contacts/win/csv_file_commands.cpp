// The view's Import and Export commands: the file dialogs and the files
// around the portable CSV and vCard readers and writers.
#include <optional>
#include <string>

#include "addressbook/contacts/contact_files.h"
#include "addressbook/contacts/win/address_view.h"
#include "addressbook/store/win/contact_file_system_win32.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/resource_text.h"
#include "resources/zentalo_resource.h"

namespace zentalo::addressbook {

namespace {

std::string ProgramTitle() { return zentalo::platform::LoadResourceString(IDR_MAINFRAME); }

}  // namespace

LRESULT CAddressView::OnImport(WPARAM, LPARAM) {
  if (commands_) commands_->Import();
  return 0;
}

std::optional<std::string> CAddressView::AskImportFile() {
  zentalo::platform::FileDialogOptions options;
  // Zentalo's own: vCard files are offered beside CSV.
  options.filter = kContactFilesFilter;
  options.defaultExtension = kImportDefaultExtension;
  options.hideReadOnly = true;
  std::optional<std::string> path = zentalo::platform::AskOpenFileName(GetAncestor(hwnd(), GA_ROOT), options);
  // The program began to end while the dialog was open: no file was chosen.
  if (ended_) path.reset();
  return path;
}

bool CAddressView::ReadImportFile(const std::string& path, std::string& bytes) {
  Win32ContactFileSystem files;
  std::string error;
  return files.ReadWhole(path, bytes, error);
}

LRESULT CAddressView::OnExport(WPARAM, LPARAM) {
  if (document_ == nullptr) return 0;
  Log("ExportContacts");
  HWND frame = GetAncestor(hwnd(), GA_ROOT);
  zentalo::platform::FileDialogOptions options;
  // Zentalo's own: the file's type chooses CSV or vCard 3.0.
  options.filter = kExportFileFilter;
  options.defaultExtension = kImportDefaultExtension;
  options.initialFileName = "Contacts.csv";
  std::size_t chosenType = 1;
  const std::optional<std::string> path = zentalo::platform::AskSaveFileName(frame, options, &chosenType);
  if (!path || ended_) return 0;

  std::string bytes;
  WriteExportFile(ExportKindFor(*path, chosenType), document_->contacts(), bytes, ownCard_);
  // Written whole beside the target and then put in its place: an export
  // cut short never leaves half a file under the chosen name.
  Win32ContactFileSystem files;
  std::string error;
  if (!files.ReplaceWhole(*path, bytes, error)) {
    zentalo::platform::ShowMessageBox(frame, "The contacts could not be exported to " + *path + ".\n" + error,
                                      ProgramTitle(), MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  zentalo::platform::ShowMessageBox(frame, "Export finished.", ProgramTitle(), MB_OK);
  return 0;
}

}  // namespace zentalo::addressbook
