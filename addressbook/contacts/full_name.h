#pragma once

#include <string_view>

#include "addressbook/store/person.h"

namespace zentalo::addressbook {

// The name parts that SplitFullName finds in a full name. Each part is a
// piece of the full name itself.
struct FullNameParts {
  std::string_view first;
  std::string_view middle;
  std::string_view last;
};

// Splits a full name as the import does. Blanks (the character 0x20 only)
// are removed from both ends first; then:
// - a name holding "@" is all last name;
// - "Last, First Middle": the last name is everything before the first
//   comma as it stands, the rest is split as below;
// - otherwise the last name is what follows the last blank or period that
//   is not the final character, or the whole name when there is none;
// - first and middle name: the text up to and including its first blank or
//   period, trimmed (so a period stays, a blank goes), and the rest
//   trimmed. Without a blank or period there is neither.
// So "John Smith" gives the last name alone, "John Q. Smith" all three.
FullNameParts SplitFullNameParts(std::string_view fullName);

// `FirstName`, `MiddleName` and `LastName` from `DisplayName`, which keeps
// its text. A part not found keeps the field as it was.
void SplitFullName(Person& person);

// The import's name completion: only for a record without first, middle
// and last name, the display name is split, or, without one, the company
// becomes the last name. The nickname plays no part.
void CompleteImportedName(Person& person);

}  // namespace zentalo::addressbook
