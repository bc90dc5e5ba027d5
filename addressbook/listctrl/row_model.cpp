/*
 * Keeps a list's rows as item data numbers in two vectors: all_ holds the whole list in its sorted
 * order, shown_ the subset the filter lets through, in that same order. order_ remembers the sorts
 * applied, latest first, so that Insert and Reposition can place a row by binary search instead of
 * sorting again. Changes that move rows turn the caller's marks (row positions) into item data
 * first, alter all_, rebuild shown_ while a filter is set, and then look the marks up again.
 */
#include "addressbook/listctrl/row_model.h"

#include <algorithm>

#include "addressbook/listctrl/sort_keys.h"

namespace zentalo::addressbook {

// Rows put at the end need not fit the sort, so the remembered order is dropped; until the next
// Sort, Insert appends too.
void RowModel::Append(const std::vector<std::uint32_t>& itemData) {
  if (itemData.empty()) return;
  order_.clear();
  all_.insert(all_.end(), itemData.begin(), itemData.end());
  if (filter_ == nullptr) return;
  for (std::uint32_t data : itemData) {
    if (filter_->Shows(data)) shown_.push_back(data);
  }
}

void RowModel::Clear() {
  all_.clear();
  shown_.clear();
  order_.clear();
}

// 0 stands for "no row" here and in Follow, so a real row's item data must not be 0.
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

// A marked row that the filter now hides comes back as -1 from FindRow.
RowModel::Marks RowModel::Follow(std::uint32_t selectedData, std::uint32_t focusedData) const {
  Marks after;
  if (selectedData != 0) after.selected = FindRow(selectedData);
  if (focusedData != 0) after.focused = FindRow(focusedData);
  return after;
}

// The filter is kept by pointer and asked again on later changes, so it must outlive its use here.
// Null shows the whole list.
RowModel::Marks RowModel::SetFilter(const RowFilter* filter, Marks marks) {
  const std::uint32_t selectedData = ItemData(marks.selected);
  const std::uint32_t focusedData = ItemData(marks.focused);
  filter_ = filter;
  ChooseShown();
  return Follow(selectedData, focusedData);
}

RowModel::Marks RowModel::Sort(const RowText& text, const SortLevel& level, Marks marks) {
  const std::uint32_t selectedData = ItemData(marks.selected);
  const std::uint32_t focusedData = ItemData(marks.focused);

  // Every row, hidden ones too: a wider filter later shows them in order.
  sortKeys_.Clear();
  std::string scratch;
  // The index counts through all_, not the shown rows, and the keys must be added in that order to
  // match it.
  for (int index = 0; index < TotalCount(); ++index) {
    sortKeys_.Add(text(index, scratch), level.valueColumn, level.numericColumn);
  }
  StableSortRows(all_, sortKeys_, level.ascending);
  // The earlier order breaks the new one's ties; its own column no longer
  // does.
  order_.erase(std::remove_if(order_.begin(), order_.end(),
                              [&](const SortLevel& earlier) { return earlier.column == level.column; }),
               order_.end());
  // Sorting by column 3, then 2, then 1 leaves the levels 1, 2, 3 here: column 1 decides and the
  // others break ties.
  order_.insert(order_.begin(), level);
  if (filter_ != nullptr) ChooseShown();
  return Follow(selectedData, focusedData);
}

namespace {

SortKey KeyOf(const RowModel::SortLevel& level, std::uint32_t itemData, const RowModel::ItemText& text,
              std::string& scratch) {
  return MakeSortKey(text(level, itemData, scratch), level.valueColumn, level.numericColumn);
}

}  // namespace

// One key per sort level, at the same index as its level in order_; Compare relies on that
// pairing.
std::vector<SortKey> RowModel::KeysOf(std::uint32_t itemData, const ItemText& text) const {
  std::vector<SortKey> keys;
  std::string scratch;
  for (const SortLevel& level : order_) keys.push_back(KeyOf(level, itemData, text, scratch));
  return keys;
}

int RowModel::Compare(std::uint32_t row, const std::vector<SortKey>& keys, const ItemText& text) const {
  std::string scratch;
  for (std::size_t level = 0; level < order_.size(); ++level) {
    const SortKey key = KeyOf(order_[level], row, text, scratch);
    if (key == keys[level]) continue;
    // Negative means the row stands before the keys. A smaller key gives -1 when ascending and 1
    // when descending.
    return (key < keys[level]) == order_[level].ascending ? -1 : 1;
  }
  return 0;
}

// Binary search over all_ from `from` up to `count`, which must already be sorted by order_. With
// keys 2, 5, 5, 9 and a search for 5, `after` false gives 1, the first equal row, and true gives
// 3, just past the last.
std::size_t RowModel::PlaceOf(const std::vector<SortKey>& keys, std::size_t from, std::size_t count, bool after,
                              const ItemText& text) const {
  std::size_t low = from;
  std::size_t high = count;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const int order = Compare(all_[middle], keys, text);
    if (order < 0 || (after && order == 0)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

RowModel::Marks RowModel::Insert(const std::vector<std::uint32_t>& itemData, const ItemText& text, Marks marks) {
  const std::uint32_t selectedData = ItemData(marks.selected);
  const std::uint32_t focusedData = ItemData(marks.focused);
  if (order_.empty()) {
    Append(itemData);
    return Follow(selectedData, focusedData);
  }
  // The new rows in their own order, then each after its equals among the
  // rows there, searched from where the one before went: one pass merges
  // them.
  struct Added {
    std::uint32_t data;
    std::vector<SortKey> keys;
  };
  std::vector<Added> added;
  added.reserve(itemData.size());
  for (std::uint32_t data : itemData) added.push_back(Added{data, KeysOf(data, text)});
  std::stable_sort(added.begin(), added.end(), [&](const Added& a, const Added& b) {
    for (std::size_t level = 0; level < order_.size(); ++level) {
      if (a.keys[level] == b.keys[level]) continue;
      return (a.keys[level] < b.keys[level]) == order_[level].ascending;
    }
    // Full ties answer false, so the stable sort leaves such rows in the order they were passed.
    return false;
  });
  std::vector<std::uint32_t> merged;
  merged.reserve(all_.size() + added.size());
  std::size_t next = 0;
  for (const Added& row : added) {
    // Adding 5 and 1 to rows 2, 5, 9: 1 goes to place 0, then 5 to place 2, giving 1, 2, 5, 5, 9.
    const std::size_t place = PlaceOf(row.keys, next, all_.size(), true, text);
    merged.insert(merged.end(), all_.begin() + static_cast<std::ptrdiff_t>(next),
                  all_.begin() + static_cast<std::ptrdiff_t>(place));
    merged.push_back(row.data);
    next = place;
  }
  merged.insert(merged.end(), all_.begin() + static_cast<std::ptrdiff_t>(next), all_.end());
  all_ = std::move(merged);
  if (filter_ != nullptr) ChooseShown();
  return Follow(selectedData, focusedData);
}

// `text` must already give the row's new contents, while the other rows still stand in sorted
// order.
RowModel::Marks RowModel::Reposition(std::uint32_t itemData, const ItemText& text, Marks marks) {
  const auto found = std::find(all_.begin(), all_.end(), itemData);
  if (order_.empty() || found == all_.end()) return marks;
  const std::uint32_t selectedData = ItemData(marks.selected);
  const std::uint32_t focusedData = ItemData(marks.focused);
  const std::size_t was = static_cast<std::size_t>(found - all_.begin());
  all_.erase(found);
  // Among the rows that sort equal it keeps its place, as a stable sort
  // of them all would.
  const std::vector<SortKey> keys = KeysOf(itemData, text);
  const std::size_t first = PlaceOf(keys, 0, all_.size(), false, text);
  const std::size_t last = PlaceOf(keys, first, all_.size(), true, text);
  // Places count without the row itself. Among 2, 5, 5, 9 a row now keyed 5 may stand at 1 to 3:
  // from 0 it moves to 1, from 2 it stays.
  const std::size_t place = std::min(std::max(was, first), last);
  all_.insert(all_.begin() + static_cast<std::ptrdiff_t>(place), itemData);
  if (filter_ != nullptr) ChooseShown();
  return Follow(selectedData, focusedData);
}

RowModel::Marks RowModel::RemoveAndRenumber(std::uint32_t itemData, Marks marks) {
  std::uint32_t selectedData = ItemData(marks.selected);
  std::uint32_t focusedData = ItemData(marks.focused);
  // Closes the gap in the numbering: with 3 removed, 4 becomes 3 and 2 stays. A mark on the
  // removed row becomes 0, no row.
  const auto renumbered = [itemData](std::uint32_t data) {
    return data == itemData ? 0 : data > itemData ? data - 1 : data;
  };
  selectedData = renumbered(selectedData);
  focusedData = renumbered(focusedData);
  // Erased before the renumbering, which would turn the removed number into 0 and leave it in the
  // list.
  all_.erase(std::remove(all_.begin(), all_.end(), itemData), all_.end());
  for (std::uint32_t& data : all_) data = renumbered(data);
  // The filter is asked about the new numbers, so it must have taken in the removal before this
  // call.
  if (filter_ != nullptr) ChooseShown();
  return Follow(selectedData, focusedData);
}

}  // namespace zentalo::addressbook
