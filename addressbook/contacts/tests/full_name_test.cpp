#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addressbook/contacts/full_name.h"
#include "addressbook/contacts/tests/contact_text.h"

namespace {

using namespace zentalo::addressbook;

using F = Person::Field;

TEST(SplitFullName, EveryForm) {
  struct Case {
    const char* fullName;
    const char* first;
    const char* middle;
    const char* last;
  };
  const std::vector<Case> cases = {
      // L, comma, blank, F, blank, M with a period
      {"Lee, Ann Q.", "Ann", "Q.", "Lee"},
      // F, blank, M with a period, blank, L
      {"Ann Q. Lee", "Ann", "Q.", "Lee"},
      // F, blank, L: the last name alone
      {"Ann Lee", "", "", "Lee"},
      // L, comma, blank, F: the last name alone
      {"Lee, Ann", "", "", "Lee"},
      // a title with a period, a blank and L
      {"Dr. Lee", "Dr.", "", "Lee"},
      // an initial glued to the last name by its period
      {"A.Lee", "A.", "", "Lee"},
      {"ann@example.com", "", "", "ann@example.com"},
      {"  Ann Q. Lee  ", "Ann", "Q.", "Lee"},
      // the blank before the comma stays with the last name
      {"Lee , Ann Q.", "Ann", "Q.", "Lee "},
      // everything after the first blank or period is the middle name
      {"Ann Maria Q. Lee", "Ann", "Maria Q.", "Lee"},
      {"Lee,Ann Maria", "Ann", "Maria", "Lee"},
      // a final period does not split
      {"Lee Jr.", "", "", "Jr."},
      {"Lee.", "", "", "Lee."},
      {"Lee", "", "", "Lee"},
      // a leading comma is no "Last, First"
      {",Ann Lee", "", "", "Lee"},
      {"   ", "", "", ""},
      {"Ann  Q.  Lee", "Ann", "Q.", "Lee"},
  };
  for (const Case& c : cases) {
    Person person;
    person.Set(F::DisplayName, c.fullName);
    SplitFullName(person);
    EXPECT_EQ(person[F::FirstName], c.first) << '"' << c.fullName << '"';
    EXPECT_EQ(person[F::MiddleName], c.middle) << '"' << c.fullName << '"';
    EXPECT_EQ(person[F::LastName], c.last) << '"' << c.fullName << '"';
    EXPECT_EQ(person[F::DisplayName], c.fullName) << "the display name keeps its text";
  }
}

TEST(CompleteImportedName, OnlyForRecordsWithoutNames) {
  struct Case {
    const char* what;
    Person record;
    Person expected;
  };
  const std::vector<Case> cases = {
      {"display name", Contact({{F::DisplayName, "Ann Q. Lee"}}),
       Contact({{F::DisplayName, "Ann Q. Lee"}, {F::FirstName, "Ann"}, {F::MiddleName, "Q."}, {F::LastName, "Lee"}})},
      {"company", Contact({{F::WorkCompany, "Acme"}}), Contact({{F::WorkCompany, "Acme"}, {F::LastName, "Acme"}})},
      {"nickname", Contact({{F::Nickname, "Bibi"}}), Contact({{F::Nickname, "Bibi"}})},
      {"a first name", Contact({{F::FirstName, "Ann"}, {F::WorkCompany, "Acme"}}),
       Contact({{F::FirstName, "Ann"}, {F::WorkCompany, "Acme"}})},
      {"a middle name", Contact({{F::MiddleName, "Q"}, {F::DisplayName, "Ann Lee"}}),
       Contact({{F::MiddleName, "Q"}, {F::DisplayName, "Ann Lee"}})},
  };
  for (const Case& c : cases) {
    Person record = c.record;
    CompleteImportedName(record);
    EXPECT_EQ(record, c.expected) << c.what << ": " << Describe(record);
  }
}

}  // namespace
