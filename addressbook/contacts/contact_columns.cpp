/*
 * Holds the contact list's columns and works out the text of their cells. Two tables run in
 * parallel by column id: kColumns describes the column, kFields names the person field behind it.
 * ContactCellText checks row and contact number, then leaves the field text to ContactCellView,
 * which returns a view rather than a copy.
 */
#include "addressbook/contacts/contact_columns.h"

#include "addressbook/listctrl/column_layout.h"

namespace zentalo::addressbook {

namespace {

constexpr std::uint32_t kText = kColumnSortable;
constexpr std::uint32_t kNumber = kColumnSortable | kColumnNumeric;

// An entry's id equals its index, which lookups by id rely on. A column added or moved here needs
// the same step in kFields, and kContactColumnCount and kEmailColumnId must still agree.
constexpr std::array<ContactColumn, kContactColumnCount> kColumns = {{
    {0, "", 40, kColumnLeadMark},
    {1, "Last Name", 100, kText},
    {2, "First Name", 100, kText},
    {3, "Middle Name", 100, kText},
    {4, "Nickname", 100, kText},
    {5, "E-mail Address", 150, kText},
    {6, "Home Street", 200, kText},
    {7, "Home City", 100, kText},
    {8, "Home State", 100, kText},
    {9, "Home Zip Code", 100, kText},
    {10, "Home Country", 100, kText},
    {11, "Home Phone", 100, kText},
    {12, "Home Fax", 100, kText},
    {13, "Home Mobile", 100, kNumber},
    {14, "Home Web Page", 200, kText},
    {15, "Work Company", 100, kText},
    {16, "Work Job Title", 100, kText},
    {17, "Work Dept", 100, kText},
    {18, "Work Street", 200, kText},
    {19, "Work City", 100, kText},
    {20, "Work State", 100, kText},
    {21, "Work Zip Code", 100, kNumber},
    {22, "Work Country", 100, kText},
    {23, "Work Phone", 100, kNumber},
    {24, "Work Fax", 100, kText},
    {25, "Work Mobile", 100, kText},
    {26, "Work Web Page", 200, kText},
}};

// The field each column shows, by id; id 0 (the row number) has none.
constexpr std::array<Person::Field, kContactColumnCount> kFields = {{
    Person::FirstName,  // unused: the row number
    Person::LastName,    Person::FirstName,   Person::MiddleName,  Person::Nickname,
    Person::Email,       Person::HomeStreet,  Person::HomeCity,    Person::HomeState,
    Person::HomeZip,     Person::HomeCountry, Person::HomePhone,   Person::HomeFax,
    Person::HomeMobile,  Person::HomeWebPage, Person::WorkCompany, Person::WorkJobTitle,
    Person::WorkDept,    Person::WorkStreet,  Person::WorkCity,    Person::WorkState,
    Person::WorkZip,     Person::WorkCountry, Person::WorkPhone,   Person::WorkFax,
    Person::WorkMobile,  Person::WorkWebPage,
}};

// Streets may hold several lines; the list shows the first.
std::string_view FirstLine(std::string_view text) {
  // A line feed alone does not cut: "12 Elm St\r\nFlat 3" gives "12 Elm St", but with a bare \n
  // the whole text stays.
  const std::size_t end = text.find('\r');
  return end == std::string_view::npos ? text : text.substr(0, end);
}

}  // namespace

const std::array<ContactColumn, kContactColumnCount>& ContactColumns() { return kColumns; }

std::size_t ContactColumnField(int columnId) {
  // Id 0 must be ruled out here, or the placeholder in kFields would pass the row number off as
  // the first name.
  return columnId >= 1 && columnId < kContactColumnCount ? kFields[static_cast<std::size_t>(columnId)]
                                                         : Person::kFieldCount;
}

std::string_view ContactCellView(int columnId, const Person& person) {
  if (columnId < 1 || columnId >= kContactColumnCount) return {};
  const Person::Field field = kFields[static_cast<std::size_t>(columnId)];
  const std::string_view text = person[field];
  return field == Person::HomeStreet || field == Person::WorkStreet ? FirstLine(text) : text;
}

std::string ContactCellText(int rowIndex, int columnId, std::uint32_t contactNumber,
                            const std::vector<Person>& contacts) {
  // `contactNumber`, not the row, picks the contact, since the list's order may differ from the
  // array's: row 0 with contact number 7 shows "1" in column 0 and contacts[6] in the field
  // columns.
  if (contacts.empty() || rowIndex < 0 || static_cast<std::size_t>(rowIndex) >= contacts.size()) return {};
  // Ruling out 0 keeps the unsigned contactNumber - 1 below from wrapping.
  if (contactNumber < 1 || contactNumber > contacts.size()) return {};
  if (columnId == kRowNumberColumnId) return std::to_string(rowIndex + 1);
  if (columnId >= 1 && columnId < kContactColumnCount) {
    return std::string(ContactCellView(columnId, contacts[contactNumber - 1]));
  }
  // Reached by negative ids and those from 27 up: contact 7 in column 30 reads "7, 30".
  return std::to_string(contactNumber) + ", " + std::to_string(columnId);
}

}  // namespace zentalo::addressbook
