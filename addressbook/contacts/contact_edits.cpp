/*
 * Derives names for a contact being edited, from its company or its name parts, and tells whether
 * the display name goes on following those parts.
 */
#include "addressbook/contacts/contact_edits.h"

namespace zentalo::addressbook {

void ApplyCompanyAsName(Person& person) {
  if (person[Person::FirstName].empty() && person[Person::MiddleName].empty() &&
      person[Person::Nickname].empty() && person[Person::LastName].empty() &&
      !person[Person::WorkCompany].empty()) {
    // Copied first, so that Set is not given a view into the person it is changing.
    const std::string company(person[Person::WorkCompany]);
    person.Set(Person::LastName, company);
  }
}

std::string ComposeDisplayName(std::string_view first, std::string_view middle, std::string_view last) {
  std::string name(first);
  if (!middle.empty()) name.append(" ").append(middle);
  if (!last.empty()) name.append(" ").append(last);
  return name;
}

bool DisplayNameFollowsNames(std::string_view displayName, std::string_view firstName) {
  // substr stops at the end of the text, so "Jo" against "John" compares unequal instead of
  // reading past it.
  return displayName.empty() || displayName.substr(0, firstName.size()) == firstName;
}

}  // namespace zentalo::addressbook
