#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/scoped_handle.h"

namespace zentalo::testing {

// Reads another process's list view as a screen reader does: the requests
// that carry structures get them in that process's memory.
class RemoteListView {
 public:
  explicit RemoteListView(HWND list);
  RemoteListView(const RemoteListView&) = delete;
  RemoteListView& operator=(const RemoteListView&) = delete;
  ~RemoteListView();

  bool ok() const { return memory_ != nullptr; }
  int RowCount() const;
  HWND header() const;
  // The header's captions and widths in display order.
  std::vector<std::string> Captions() const;
  std::vector<int> Widths() const;
  // In UTF-8, read through the wide message.
  std::string CellText(int row, int column) const;
  // One row's texts, every column.
  std::vector<std::string> Row(int row) const;
  int SelectedRow() const;
  // The height of a row in pixels (0 without rows).
  int RowHeight() const;
  // Selects and focuses one row, as a click on it would.
  void Select(int row) const;

 private:
  bool Write(const void* data, SIZE_T size, SIZE_T offset = 0) const;
  bool Read(void* data, SIZE_T size, SIZE_T offset = 0) const;

  HWND list_;
  platform::ScopedHandle process_;
  char* memory_ = nullptr;
};

}  // namespace zentalo::testing
