#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zentalo::addressbook {

// The report list's rows in display order: one 32-bit item data each (the
// address book's contact numbers), so that a hundred thousand rows load and
// sort at once. Item data 0 means "no row" and is never stored by callers.
class RowModel {
 public:
  // A row's cell text in the column being sorted; the view may point into
  // `scratch` and stays valid until the next call.
  using RowText = std::function<std::string_view(int row, std::string& scratch)>;

  // The rows the list view marks by index, -1 for none.
  struct Marks {
    int selected = -1;
    int focused = -1;
  };

  void Append(const std::vector<std::uint32_t>& itemData);
  void Clear() { rows_.clear(); }
  void Reserve(std::size_t count) { rows_.reserve(count); }

  int Count() const { return static_cast<int>(rows_.size()); }
  // The row's item data; 0 outside the rows.
  std::uint32_t ItemData(int row) const;
  // The first row carrying `itemData`, or -1.
  int FindRow(std::uint32_t itemData) const;
  const std::vector<std::uint32_t>& rows() const { return rows_; }

  // Sorts the rows stably by the texts `text` gives (sort keys as
  // MakeSortKey makes them for a value or numeric column), in either
  // direction. The marked rows follow their item data: the answer holds
  // the first row that carries the marked row's item data after the sort
  // (rows with equal item data are one contact's), -1 where a mark was -1
  // or outside the rows.
  Marks Sort(const RowText& text, bool valueColumn, bool numericColumn, bool ascending, Marks marks);

 private:
  std::vector<std::uint32_t> rows_;
};

}  // namespace zentalo::addressbook
