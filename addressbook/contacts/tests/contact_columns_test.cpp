/*
 * Checks how contacts become text in a list: a table gives each column its id, flags, width and
 * caption, and the cell functions pick the text to show. Rows count from 0 and contact numbers
 * from 1, so the two are passed separately and tested with differing values. ContactCellText also
 * covers row numbers and bad indexes, while ContactCellView takes a column id and one contact.
 */
#include "addressbook/contacts/contact_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addressbook/listctrl/column_layout.h"

namespace {

using namespace zentalo::addressbook;

// A contact whose every field holds its own name: a cell then says which
// field it shows.
Person NamedFields() {
  Person person;
  for (std::size_t i = 0; i < Person::kFieldCount; ++i) person.Set(i, FieldName(i));
  return person;
}

TEST(ContactColumns, TableOfIdsWidthsAndFlags) {
  const auto& columns = ContactColumns();
  for (int id = 0; id < kContactColumnCount; ++id) {
    const ContactColumn& column = columns[static_cast<std::size_t>(id)];
    EXPECT_EQ(column.id, id);
    const bool numeric = id == 13 || id == 21 || id == 23;  // Home Mobile, Work Zip Code, Work Phone
    // Column 0 is the one without the sortable flag. The numeric flag comes on top of the sortable
    // one: 13 expects both, 11 expects kColumnSortable alone.
    const std::uint32_t flags = id == 0 ? kColumnLeadMark : kColumnSortable | (numeric ? kColumnNumeric : 0u);
    EXPECT_EQ(column.flags, flags) << id;
    const bool wide = id == 6 || id == 14 || id == 18 || id == 26;  // streets and web pages
    EXPECT_EQ(column.width, id == 0 ? 40 : id == kEmailColumnId ? 150 : wide ? 200 : 100) << id;
  }
  EXPECT_STREQ(columns[0].caption, "");
  EXPECT_STREQ(columns[kEmailColumnId].caption, "E-mail Address");
  EXPECT_STREQ(columns[8].caption, "Home State");
  EXPECT_STREQ(columns[9].caption, "Home Zip Code");
  EXPECT_STREQ(columns[26].caption, "Work Web Page");
}

TEST(ContactCellText, EachColumnShowsItsField) {
  // Contact number 2 names contacts[1]. With an empty contact in front, a lookup that is one too
  // low shows up as blank cells.
  const std::vector<Person> contacts = {Person(), NamedFields()};
  const char* expected[kContactColumnCount] = {
      "1",          "LastName",   "FirstName",   "MiddleName", "Nickname",    "Email",       "HomeStreet",
      "HomeCity",   "HomeState",  "HomeZip",     "HomeCountry", "HomePhone",  "HomeFax",     "HomeMobile",
      "HomeWebPage", "WorkCompany", "WorkJobTitle", "WorkDept", "WorkStreet",  "WorkCity",    "WorkState",
      "WorkZip",    "WorkCountry", "WorkPhone",  "WorkFax",     "WorkMobile", "WorkWebPage",
  };
  for (int id = 0; id < kContactColumnCount; ++id) {
    EXPECT_EQ(ContactCellText(0, id, 2, contacts), expected[id]) << "column " << id;
    if (id > 0) {
      EXPECT_EQ(ContactCellView(id, contacts[1]), expected[id]) << "column " << id;
    }
  }
}

TEST(ContactCellText, StreetsShowTheirFirstLine) {
  Person person;
  person.Set(Person::HomeStreet, "12 High Street\r\nFlat 3");
  person.Set(Person::WorkStreet, "\rPO Box 9");
  person.Set(Person::HomeCity, "Twin\r\nPeaks");  // only the streets are cut
  // The vector holds a copy, so the later change to person does not reach it and is checked
  // through ContactCellView. A carriage return ends the street's line, even as its first
  // character; a line feed alone does not.
  const std::vector<Person> contacts = {person};
  EXPECT_EQ(ContactCellText(0, 6, 1, contacts), "12 High Street");
  EXPECT_EQ(ContactCellText(0, 18, 1, contacts), "");
  EXPECT_EQ(ContactCellText(0, 7, 1, contacts), "Twin\r\nPeaks");
  person.Set(Person::HomeStreet, "One line\nonly");
  EXPECT_EQ(ContactCellView(6, person), "One line\nonly");
}

TEST(ContactCellText, RowNumbersOtherIdsAndOutOfRange) {
  const std::vector<Person> three(3, NamedFields());
  const struct {
    int row;
    int id;
    std::uint32_t number;
    const char* expected;
  } cases[] = {
      {0, 0, 3, "1"},       // the row's place, not the contact's
      {2, 0, 1, "3"},
      {1, 27, 3, "3, 27"},  // ids without a field
      {0, -1, 2, "2, -1"},
      {3, 1, 1, ""},        // row index beyond the contacts
      {-1, 1, 1, ""},
      {0, 1, 0, ""},        // contact numbers naming no contact
      {0, 1, 4, ""},
  };
  // Row and number are both checked: row 3 of three contacts gives an empty cell though contact 1
  // exists. An id without a field shows the contact number and the id, so row 1 with number 3
  // reads "3, 27".
  for (const auto& c : cases) {
    EXPECT_EQ(ContactCellText(c.row, c.id, c.number, three), c.expected) << c.row << " " << c.id << " " << c.number;
  }
  EXPECT_EQ(ContactCellText(0, 0, 1, {}), "");
  EXPECT_EQ(ContactCellView(0, three[0]), "");
  EXPECT_EQ(ContactCellView(27, three[0]), "");
}

}  // namespace
