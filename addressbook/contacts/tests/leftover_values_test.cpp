// Nothing dropped: values the CSV import has no field for end up in the
// notes, a "Label: value" line each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addressbook/contacts/csv_import.h"
#include "addressbook/contacts/leftover_values.h"
#include "addressbook/contacts/tests/contact_text.h"

namespace {

using namespace zentalo::addressbook;
using F = Person::Field;

// The CR LF goes in front of a new line when the notes already hold text, never after the last
// one. An empty value adds neither a label nor a break.
TEST(LeftoverValues, AppendsALabelledLine) {
  std::string notes;
  AppendLeftoverValue(notes, "E-mail", "");
  EXPECT_EQ(notes, "");
  AppendLeftoverValue(notes, "E-mail", "b@x");
  AppendLeftoverValue(notes, "Phone (Boat)", "5");
  EXPECT_EQ(notes, "E-mail: b@x\r\nPhone (Boat): 5");
}

// A value moves to the notes when its fields are already taken by a different value.
TEST(LeftoverValues, CsvValuesWithoutAFieldGoToTheNotes) {
  struct Case {
    const char* what;
    std::string file;
    FieldValues expected;
  };
  // In "a@x ::: b@x" the first address fills the e-mail field; the second is added below the note
  // "hi", labelled with its kind, "Home", without the star. Phones first overflow into other phone
  // fields: of five home numbers, four find a field and only the fifth becomes a note. There the
  // kind is 45 characters long, so the label is just "Phone". Parts of a left-over address are
  // joined by commas on one line.
  const std::vector<Case> cases = {
      {"Google's second e-mail in one cell",
       "Family Name,E-mail 1 - Type,E-mail 1 - Value,Notes\r\nLee,* Home,a@x ::: b@x,hi\r\n",
       {{F::LastName, "Lee"}, {F::Email, "a@x"}, {F::Notes, "hi\r\nE-mail (Home): b@x"}}},
      {"a second e-mail group",
       "Family Name,E-mail 1 - Value,E-mail 2 - Type,E-mail 2 - Value\r\nLee,a@x,,b@x\r\n",
       {{F::LastName, "Lee"}, {F::Email, "a@x"}, {F::Notes, "E-mail: b@x"}}},
      {"a third mobile",
       "Family Name,Phone 1 - Type,Phone 1 - Value\r\nLee,Mobile,1 ::: 2 ::: 3\r\n",
       {{F::LastName, "Lee"}, {F::HomeMobile, "1"}, {F::WorkMobile, "2"}, {F::Notes, "Phone (Mobile): 3"}}},
      {"Outlook's further columns",
       "Last Name,E-mail Address,E-mail 2 Address,Home Phone,Home Phone 2\r\nLee,a@x,b@x,1,2\r\n",
       {{F::LastName, "Lee"}, {F::Email, "a@x"}, {F::HomePhone, "1"},
        {F::Notes, "E-mail 2 Address: b@x\r\nHome Phone 2: 2"}}},
      {"an equal value says nothing new",
       "Last Name,Family Name,E-mail Address,Primary Email\r\nLee,Lee,a@x,a@x\r\n",
       {{F::LastName, "Lee"}, {F::Email, "a@x"}}},
      {"a third address",
       "Family Name,Address 1 - Type,Address 1 - City,Address 2 - Type,Address 2 - City,"
       "Address 3 - Type,Address 3 - Street,Address 3 - City\r\nLee,Home,York,Work,Leeds,Other,1 Main St,Hull\r\n",
       {{F::LastName, "Lee"}, {F::HomeCity, "York"}, {F::WorkCity, "Leeds"},
        {F::Notes, "Address (Other): 1 Main St, Hull"}}},
      {"a long kind is left out of the label",
       "Family Name,Phone 1 - Type,Phone 1 - Value\r\nLee,Home " + std::string(40, 'k') + ",1 ::: 2 ::: 3 ::: 4 ::: 5\r\n",
       {{F::LastName, "Lee"}, {F::HomePhone, "1"}, {F::WorkPhone, "2"}, {F::HomeMobile, "3"}, {F::WorkMobile, "4"},
        {F::Notes, "Phone: 5"}}},
  };
  for (const Case& c : cases) {
    std::vector<Person> contacts;
    ImportCsv(c.file, false, zentalo::Windows1252(), contacts);
    // Stops the test before the first contact is indexed.
    ASSERT_EQ(contacts.size(), 1u) << c.what;
    EXPECT_EQ(contacts[0], Contact(c.expected)) << c.what << "\n got:      " << Describe(contacts[0])
                                                << "\n expected: " << Describe(Contact(c.expected));
  }
}

}  // namespace
