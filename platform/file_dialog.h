#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

// The system's open- and save-file dialogs (Explorer style).
namespace zentalo::platform {

struct FileDialogOptions {
  // Pairs of description and pattern, each ended by "|", the list ended by
  // a further "|": "Comma Separated Values (*.csv)|*.csv||".
  std::string filter;
  // Appended to a typed name without one ("csv"; a leading "*." is dropped).
  std::string defaultExtension;
  std::string initialFileName;
  std::string title;  // empty: the system's "Open" or "Save As"
  bool hideReadOnly = true;
};

// The chosen file's full path, or nothing when the user cancelled.
std::optional<std::string> AskOpenFileName(HWND owner, const FileDialogOptions& options);
// Asks before replacing an existing file. `chosenFilter`, when given,
// receives the file type the user left chosen, from 1 in filter order.
std::optional<std::string> AskSaveFileName(HWND owner, const FileDialogOptions& options,
                                           std::size_t* chosenFilter = nullptr);

// "A|*.a||" as the dialog wants it: NUL-separated, ended by two NULs.
std::string DialogFilterText(const std::string& filter);

}  // namespace zentalo::platform
