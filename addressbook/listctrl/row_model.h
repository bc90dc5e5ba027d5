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

  // One column the rows are sorted by.
  struct SortLevel {
    int column = -1;
    bool valueColumn = false;
    bool numericColumn = false;
    bool ascending = true;
    friend bool operator==(const SortLevel& a, const SortLevel& b) {
      return a.column == b.column && a.valueColumn == b.valueColumn && a.numericColumn == b.numericColumn &&
             a.ascending == b.ascending;
    }
  };
  // The cell text of the row carrying `itemData` in the level's column, as
  // RowText gives it.
  using ItemText = std::function<std::string_view(const SortLevel& level, std::uint32_t itemData, std::string& scratch)>;

  // Appended rows are in no known order: order() is empty until the next
  // Sort.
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

  // Sorts every row stably by the texts `text` gives for the level's column
  // (sort keys as MakeSortKey makes them for a value or numeric column), in
  // either direction. The marked rows follow their item data: the answer
  // holds the first row that carries the marked row's item data after the
  // sort (rows with equal item data are one contact's), -1 where a mark was
  // -1 or outside the rows.
  Marks Sort(const RowText& text, const SortLevel& level, Marks marks);

  // The levels the rows are in order of, the most significant first: the
  // sorts since the rows were last appended, the latest first. Empty when
  // unknown.
  const std::vector<SortLevel>& order() const { return order_; }

  // Zentalo's own: a few rows changed without a sort of them all, the
  // order kept. Where order() is known, each row goes where the sorts that
  // made it would have put it: a new row after the rows that sort equal, a
  // changed one among them where it was. Where it is not, new rows are
  // appended and changed rows stay. Texts come from `text`, which must
  // give the cell texts as they are now. The marks follow their item data.
  Marks Insert(const std::vector<std::uint32_t>& itemData, const ItemText& text, Marks marks);
  Marks Reposition(std::uint32_t itemData, const ItemText& text, Marks marks);
  // The rows carrying `itemData` go; every larger item data is one less
  // (the contacts after a removed one move up). The order stays.
  Marks RemoveAndRenumber(std::uint32_t itemData, Marks marks);

 private:
  void ChooseShown();
  Marks Follow(std::uint32_t selectedData, std::uint32_t focusedData) const;
  // The row's keys in the levels of order().
  std::vector<SortKey> KeysOf(std::uint32_t itemData, const ItemText& text) const;
  // Where a row with `keys` goes among all_[from, count) by order(): after
  // the rows that sort before or equal (after == true), else after the rows
  // that sort before.
  std::size_t PlaceOf(const std::vector<SortKey>& keys, std::size_t from, std::size_t count, bool after,
                      const ItemText& text) const;
  // -1, 0 or 1 as `row` sorts before, equal to or after a row with `keys`.
  int Compare(std::uint32_t row, const std::vector<SortKey>& keys, const ItemText& text) const;

  std::vector<std::uint32_t> all_;
  std::vector<std::uint32_t> shown_;
  const RowFilter* filter_ = nullptr;
  std::vector<SortLevel> order_;
  // The last sort's keys and working space, reused by the next: a list
  // is sorted by three columns after every change.
  SortKeyColumn sortKeys_;
};

}  // namespace zentalo::addressbook
