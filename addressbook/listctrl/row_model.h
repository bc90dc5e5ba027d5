#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/listctrl/sort_keys.h"

namespace zentalo::addressbook {

// Which rows a filtered list shows, by their item data.
class RowFilter {
 public:
  virtual ~RowFilter() = default;
  virtual bool Shows(std::uint32_t itemData) const = 0;
};

// The report list's rows in display order: one 32-bit item data each (the
// address book's contact numbers), so that a hundred thousand rows load and
// sort at once. Item data 0 means "no row" and is never stored by callers.
//
// Zentalo's own: a filter can hide rows. Every row stays in the model, in
// sort order; the shown rows are those the filter shows, in that order, and
// row indices (Count, ItemData, FindRow, the marks) are indices among them.
class RowModel {
 public:
  // The cell text of the row at `index` among all rows (shown or not), in
  // the column being sorted; the view may point into `scratch` and stays
  // valid until the next call.
  using RowText = std::function<std::string_view(int index, std::string& scratch)>;

  // The rows the list view marks by index, -1 for none.
  struct Marks {
    int selected = -1;
    int focused = -1;
  };

  void Append(const std::vector<std::uint32_t>& itemData);
  void Clear();
  void Reserve(std::size_t count) { all_.reserve(count); }

  // The shown rows.
  int Count() const { return static_cast<int>(rows().size()); }
  // The row's item data; 0 outside the rows.
  std::uint32_t ItemData(int row) const;
  // The first row carrying `itemData`, or -1.
  int FindRow(std::uint32_t itemData) const;
  const std::vector<std::uint32_t>& rows() const { return filter_ != nullptr ? shown_ : all_; }

  // Every row, shown or not.
  int TotalCount() const { return static_cast<int>(all_.size()); }
  std::uint32_t AllItemData(int index) const;

  // Shows only the rows `filter` shows (nullptr: every row) and asks it
  // again after every Sort and Refilter; the filter outlives its use here.
  // The marks follow their item data as for Sort; a row now hidden loses
  // its mark.
  Marks SetFilter(const RowFilter* filter, Marks marks);
  // The filter's answers may have changed: the shown rows are chosen again.
  Marks Refilter(Marks marks) { return SetFilter(filter_, marks); }
  bool filtered() const { return filter_ != nullptr; }

  // Sorts every row stably by the texts `text` gives (sort keys as
  // MakeSortKey makes them for a value or numeric column), in either
  // direction. The marked rows follow their item data: the answer holds
  // the first row that carries the marked row's item data after the sort
  // (rows with equal item data are one contact's), -1 where a mark was -1
  // or outside the rows.
  Marks Sort(const RowText& text, bool valueColumn, bool numericColumn, bool ascending, Marks marks);

 private:
  void ChooseShown();
  Marks Follow(std::uint32_t selectedData, std::uint32_t focusedData) const;

  std::vector<std::uint32_t> all_;
  std::vector<std::uint32_t> shown_;
  const RowFilter* filter_ = nullptr;
  // The last sort's keys and working space, reused by the next: a list
  // is sorted by three columns after every change.
  SortKeyColumn sortKeys_;
};

}  // namespace zentalo::addressbook
