/*
 * Shows the system's open and save dialogs. Both public functions go through Ask, which turns the
 * options into an OPENFILENAMEW, holds a ModalScope while the dialog is up and narrows the chosen
 * path. A cancelled dialog and a failed one both come back as nullopt.
 */
#include "platform/file_dialog.h"

#include <commdlg.h>

#include <vector>

#include "platform/modal_scope.h"
#include "platform/text_edge.h"

namespace zentalo::platform {
namespace {

// Long enough for any path the file system takes.
constexpr DWORD kPathBufferSize = 32768;

std::optional<std::string> Ask(HWND owner, const FileDialogOptions& options, bool save,
                               std::size_t* chosenFilter) {
  const std::wstring filter = Widen(DialogFilterText(options.filter));
  std::string extension = options.defaultExtension;
  // The system wants the extension without its dot: "*.txt" becomes "txt", and "txt" stays as it
  // is.
  if (extension.compare(0, 2, "*.") == 0) extension.erase(0, 2);
  const std::wstring wideExtension = Widen(extension);
  const std::wstring title = Widen(options.title);
  std::vector<wchar_t> path(kPathBufferSize, L'\0');
  // copy() adds no NUL, so the last place is kept out of its reach; a longer name is cut there.
  Widen(options.initialFileName).copy(path.data(), path.size() - 1);

  // The structure only points at the strings above, so they must live until the dialog returns.
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  ofn.lpstrFile = path.data();
  ofn.nMaxFile = static_cast<DWORD>(path.size());
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  ofn.lpstrDefExt = wideExtension.empty() ? nullptr : wideExtension.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  if (options.hideReadOnly) ofn.Flags |= OFN_HIDEREADONLY;
  ofn.Flags |= save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
  const ModalScope modal;
  const BOOL chosen = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  if (!chosen) return std::nullopt;
  // Counted from 1, and left untouched when nothing was chosen.
  if (chosenFilter != nullptr) *chosenFilter = ofn.nFilterIndex;
  return Narrow(path.data());
}

}  // namespace

// "Text|*.txt" becomes Text, NUL, *.txt, NUL, NUL. The NULs count towards the string's length, so
// pass it on whole: read as a C string, it would end after "Text".
std::string DialogFilterText(const std::string& filter) {
  std::string text = filter;
  for (char& c : text) {
    if (c == '|') c = '\0';
  }
  // Two NULs end the list even when the caller left out the last "|".
  text.push_back('\0');
  text.push_back('\0');
  return text;
}

std::optional<std::string> AskOpenFileName(HWND owner, const FileDialogOptions& options) {
  return Ask(owner, options, false, nullptr);
}

std::optional<std::string> AskSaveFileName(HWND owner, const FileDialogOptions& options,
                                           std::size_t* chosenFilter) {
  return Ask(owner, options, true, chosenFilter);
}

}  // namespace zentalo::platform
