#include "addressbook/listctrl/row_model.h"

#include <algorithm>

#include "addressbook/listctrl/sort_keys.h"

namespace zentalo::addressbook {

void RowModel::Append(const std::vector<std::uint32_t>& itemData) {
  rows_.insert(rows_.end(), itemData.begin(), itemData.end());
}

std::uint32_t RowModel::ItemData(int row) const {
  return row >= 0 && row < Count() ? rows_[static_cast<std::size_t>(row)] : 0;
}

int RowModel::FindRow(std::uint32_t itemData) const {
  const auto it = std::find(rows_.begin(), rows_.end(), itemData);
  return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

RowModel::Marks RowModel::Sort(const RowText& text, bool valueColumn, bool numericColumn, bool ascending,
                               Marks marks) {
  const std::uint32_t selectedData = ItemData(marks.selected);
  const std::uint32_t focusedData = ItemData(marks.focused);

  std::vector<SortKey> keys;
  keys.reserve(rows_.size());
  std::string scratch;
  for (int row = 0; row < Count(); ++row) keys.push_back(MakeSortKey(text(row, scratch), valueColumn, numericColumn));
  StableSortRows(rows_, keys, ascending);

  Marks after;
  if (selectedData != 0) after.selected = FindRow(selectedData);
  if (focusedData != 0) after.focused = FindRow(focusedData);
  return after;
}

}  // namespace zentalo::addressbook
