#pragma once

#include <string>
#include <string_view>

#include "addressbook/store/person.h"

namespace zentalo::addressbook {

// Rules of editing one contact.

// A contact with a company but no first, middle, last or nickname sorts
// and is searched under its company: the last name becomes a copy of it.
void ApplyCompanyAsName(Person& person);

// The display name made of the name fields: first, then a blank and the
// middle name if there is one, then a blank and the last name if there is
// one. An empty first name with a middle or last name starts with a blank.
std::string ComposeDisplayName(std::string_view first, std::string_view middle, std::string_view last);

// Whether the display name follows the name fields while the contact is
// edited: when it is empty or begins with the first name (byte for byte; an
// empty first name always matches). Decided once, when the editor opens.
bool DisplayNameFollowsNames(std::string_view displayName, std::string_view firstName);

}  // namespace zentalo::addressbook
