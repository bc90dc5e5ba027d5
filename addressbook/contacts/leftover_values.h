#pragma once

#include <string>
#include <string_view>

namespace zentalo::addressbook {

// An imported value that no field of the contact can take (a second e-mail
// address, a third mobile number, an address for a side already filled)
// is kept rather than lost: it becomes a "Label: value" line at the end of
// the contact's notes.

// Appends "label: value" to `notes`, on a line of its own (lines end with
// a carriage return and line feed). An empty value adds nothing.
void AppendLeftoverValue(std::string& notes, std::string_view label, std::string_view value);

}  // namespace zentalo::addressbook
