#include "tests/support/remote_list_view.h"

#include <commctrl.h>

#include "tests/support/unicode_text.h"

namespace zentalo::testing {
namespace {

constexpr SIZE_T kBlockSize = 16384;
constexpr SIZE_T kTextOffset = 1024;
constexpr int kTextCapacity = 4096;

}  // namespace

RemoteListView::RemoteListView(HWND list) : list_(list) {
  DWORD processId = 0;
  GetWindowThreadProcessId(list, &processId);
  process_.reset(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
  if (process_) {
    memory_ = static_cast<char*>(VirtualAllocEx(process_.get(), nullptr, kBlockSize, MEM_COMMIT, PAGE_READWRITE));
  }
}

RemoteListView::~RemoteListView() {
  if (memory_ != nullptr) VirtualFreeEx(process_.get(), memory_, 0, MEM_RELEASE);
}

bool RemoteListView::Write(const void* data, SIZE_T size, SIZE_T offset) const {
  return WriteProcessMemory(process_.get(), memory_ + offset, data, size, nullptr) != 0;
}

bool RemoteListView::Read(void* data, SIZE_T size, SIZE_T offset) const {
  return ReadProcessMemory(process_.get(), memory_ + offset, data, size, nullptr) != 0;
}

int RemoteListView::RowCount() const { return static_cast<int>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0)); }

HWND RemoteListView::header() const { return reinterpret_cast<HWND>(SendMessageA(list_, LVM_GETHEADER, 0, 0)); }

std::vector<std::string> RemoteListView::Captions() const {
  std::vector<std::string> captions;
  HWND head = header();
  const int count = static_cast<int>(SendMessageA(head, HDM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    HDITEMA item{};
    item.mask = HDI_TEXT;
    item.pszText = memory_ + kTextOffset;
    item.cchTextMax = kTextCapacity;
    const char none = '\0';
    Write(&none, 1, kTextOffset);
    Write(&item, sizeof item);
    SendMessageA(head, HDM_GETITEMA, i, reinterpret_cast<LPARAM>(memory_));
    std::string text(kTextCapacity, '\0');
    Read(text.data(), text.size(), kTextOffset);
    text.resize(text.find('\0'));
    captions.push_back(text);
  }
  return captions;
}

std::vector<int> RemoteListView::Widths() const {
  std::vector<int> widths;
  HWND head = header();
  const int count = static_cast<int>(SendMessageA(head, HDM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    HDITEMA item{};
    item.mask = HDI_WIDTH;
    Write(&item, sizeof item);
    SendMessageA(head, HDM_GETITEMA, i, reinterpret_cast<LPARAM>(memory_));
    Read(&item, sizeof item);
    widths.push_back(item.cxy);
  }
  return widths;
}

std::string RemoteListView::CellText(int row, int column) const {
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = reinterpret_cast<wchar_t*>(memory_ + kTextOffset);
  item.cchTextMax = kTextCapacity;
  Write(&item, sizeof item);
  const int length = static_cast<int>(SendMessageW(list_, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(memory_)));
  std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) Read(text.data(), text.size() * sizeof(wchar_t), kTextOffset);
  return Utf8Of(text);
}

std::vector<std::string> RemoteListView::Row(int row) const {
  std::vector<std::string> cells;
  const int columns = static_cast<int>(SendMessageA(header(), HDM_GETITEMCOUNT, 0, 0));
  for (int column = 0; column < columns; ++column) cells.push_back(CellText(row, column));
  return cells;
}

int RemoteListView::SelectedRow() const {
  return static_cast<int>(SendMessageA(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

}  // namespace zentalo::testing

namespace zentalo::testing {

int RemoteListView::RowHeight() const {
  RECT rect{};
  rect.left = LVIR_BOUNDS;
  if (!Write(&rect, sizeof rect) ||
      !SendMessageA(list_, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(memory_)) || !Read(&rect, sizeof rect)) {
    return 0;
  }
  return rect.bottom - rect.top;
}

void RemoteListView::Select(int row) const {
  LVITEMA item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  Write(&item, sizeof item);
  SendMessageA(list_, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(memory_));
}

}  // namespace zentalo::testing
