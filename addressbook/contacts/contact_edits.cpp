#include "addressbook/contacts/contact_edits.h"

void ApplyCompanyAsName(CPerson& person) {
  if (person[CPerson::FirstName].empty() && person[CPerson::MiddleName].empty() &&
      person[CPerson::Nickname].empty() && person[CPerson::LastName].empty() &&
      !person[CPerson::WorkCompany].empty()) {
    const std::string company(person[CPerson::WorkCompany]);
    person.Set(CPerson::LastName, company);
  }
}

std::string ComposeDisplayName(std::string_view first, std::string_view middle, std::string_view last) {
  std::string name(first);
  if (!middle.empty()) name.append(" ").append(middle);
  if (!last.empty()) name.append(" ").append(last);
  return name;
}

bool DisplayNameFollowsNames(std::string_view displayName, std::string_view firstName) {
  return displayName.empty() || displayName.substr(0, firstName.size()) == firstName;
}
