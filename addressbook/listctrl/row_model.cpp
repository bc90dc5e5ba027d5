/*
 * Holds all rows in all_ and, while a filter is set, the visible subset in shown_, which keeps the
 * order of all_. rows() picks between the two, so row indices change meaning with the filter.
 * SetFilter and Sort therefore turn the marks into item data first, change the rows, and let
 * Follow look the data up again.
 */
#include "addressbook/listctrl/row_model.h"

#include <algorithm>

#include "addressbook/listctrl/sort_keys.h"

namespace zentalo::addressbook {

void RowModel::Append(const std::vector<std::uint32_t>& itemData) {
  all_.insert(all_.end(), itemData.begin(), itemData.end());
  if (filter_ == nullptr) return;
  for (std::uint32_t data : itemData) {
    if (filter_->Shows(data)) shown_.push_back(data);
  }
}

void RowModel::Clear() {
  all_.clear();
  shown_.clear();
}

// The 0 for an index outside the rows is what lets Follow answer -1 for a mark that was -1.
std::uint32_t RowModel::ItemData(int row) const {
  const std::vector<std::uint32_t>& shown = rows();
  return row >= 0 && row < Count() ? shown[static_cast<std::size_t>(row)] : 0;
}

std::uint32_t RowModel::AllItemData(int index) const {
  return index >= 0 && index < TotalCount() ? all_[static_cast<std::size_t>(index)] : 0;
}

int RowModel::FindRow(std::uint32_t itemData) const {
  const std::vector<std::uint32_t>& shown = rows();
  const auto it = std::find(shown.begin(), shown.end(), itemData);
  return it == shown.end() ? -1 : static_cast<int>(it - shown.begin());
}

void RowModel::ChooseShown() {
  shown_.clear();
  if (filter_ == nullptr) {
    shown_.shrink_to_fit();
    return;
  }
  for (std::uint32_t data : all_) {
    if (filter_->Shows(data)) shown_.push_back(data);
  }
}

RowModel::Marks RowModel::Follow(std::uint32_t selectedData, std::uint32_t focusedData) const {
  Marks after;
  if (selectedData != 0) after.selected = FindRow(selectedData);
  if (focusedData != 0) after.focused = FindRow(focusedData);
  return after;
}

RowModel::Marks RowModel::SetFilter(const RowFilter* filter, Marks marks) {
  // Read before filter_ changes: afterwards rows() may be another list, in which the old indices
  // name other rows.
  const std::uint32_t selectedData = ItemData(marks.selected);
  const std::uint32_t focusedData = ItemData(marks.focused);
  filter_ = filter;
  ChooseShown();
  return Follow(selectedData, focusedData);
}

RowModel::Marks RowModel::Sort(const RowText& text, bool valueColumn, bool numericColumn, bool ascending,
                               Marks marks) {
  const std::uint32_t selectedData = ItemData(marks.selected);
  const std::uint32_t focusedData = ItemData(marks.focused);

  // Every row, hidden ones too: a wider filter later shows them in order.
  sortKeys_.Clear();
  std::string scratch;
  // The keys are all collected before any row moves, because `text` is asked by index in all_ and
  // key i has to belong to row i.
  for (int index = 0; index < TotalCount(); ++index) {
    sortKeys_.Add(text(index, scratch), valueColumn, numericColumn);
  }
  StableSortRows(all_, sortKeys_, ascending);
  // Without a filter rows() is all_ itself, so there is nothing to choose again.
  if (filter_ != nullptr) ChooseShown();
  return Follow(selectedData, focusedData);
}

}  // namespace zentalo::addressbook
