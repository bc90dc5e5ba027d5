#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/store/person.h"

namespace zentalo::addressbook {

// The contact list's columns: ids 0 to 26, each showing one field of the
// contact (id 0 the row number). All are left-aligned, without image,
// second caption or description; shown by default in id order.
struct ContactColumn {
  int id;
  const char* caption;
  int width;            // pixels
  std::uint32_t flags;  // kColumn... bits of column_layout.h
};

inline constexpr int kContactColumnCount = 27;
inline constexpr int kRowNumberColumnId = 0;
inline constexpr int kEmailColumnId = 5;

// Indexed by id.
const std::array<ContactColumn, kContactColumnCount>& ContactColumns();

// The text of one cell, computed when the cell is painted:
//   id 0      the row index + 1 (1, 2, 3 ... from the top whatever the order);
//   ids 1-26  the contact's field; Home Street and Work Street up to their
//             first carriage return;
//   other ids "<contact number>, <column id>".
// Empty when the contact array is empty, the row index is not below the
// number of contacts, or the contact number (array index + 1) names no
// contact.
std::string ContactCellText(int rowIndex, int columnId, std::uint32_t contactNumber,
                            const std::vector<Person>& contacts);

// The field column `columnId` (1 to 26) shows; Person::kFieldCount for any
// other id.
std::size_t ContactColumnField(int columnId);

// The field text of columns 1 to 26 without copying (streets cut at their
// first carriage return); empty for any other id. Valid until the contact
// next changes.
std::string_view ContactCellView(int columnId, const Person& person);

}  // namespace zentalo::addressbook
