/*
 * Splits a display name into last, first and middle name, and fills these in for imported contacts
 * that have none of them. The splitting works on views into the given text and copies nothing, so
 * that text must outlive the parts. The functions that change a Person therefore take a copy of
 * the source field first.
 */
#include "addressbook/contacts/full_name.h"

namespace zentalo::addressbook {

namespace {

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return text.substr(text.size());
  const std::size_t end = text.find_last_not_of(' ');
  return text.substr(begin, end + 1 - begin);
}

}  // namespace

FullNameParts SplitFullNameParts(std::string_view fullName) {
  FullNameParts parts;
  std::string_view t = TrimBlanks(fullName);
  if (t.find('@') != std::string_view::npos) {
    parts.last = t;
    return parts;
  }
  const std::size_t comma = t.find(',');
  // A comma in front leaves no last name before it, so such a text is split at blanks and periods
  // instead.
  if (comma != std::string_view::npos && comma >= 1) {
    parts.last = t.substr(0, comma);
    t = TrimBlanks(t.substr(comma + 1));
  } else {
    // The last blank or period that is not the final character.
    const std::size_t split = t.size() < 2 ? std::string_view::npos : t.find_last_of(" .", t.size() - 2);
    if (split == std::string_view::npos) {
      parts.last = t;
      return parts;
    }
    // "John Q. Smith" splits at index 7: the last name is "Smith" and "John Q." remains, which
    // gives "John" and "Q." below.
    parts.last = t.substr(split + 1);
    t = TrimBlanks(t.substr(0, split + 1));
  }
  const std::size_t q = t.find_first_of(" .");
  if (q == std::string_view::npos) return parts;
  parts.first = TrimBlanks(t.substr(0, q + 1));
  if (q + 1 < t.size()) parts.middle = TrimBlanks(t.substr(q + 1));
  return parts;
}

void SplitFullName(Person& person) {
  // The parts point into this copy, so they stay valid while Set changes the person.
  const std::string fullName(person[Person::DisplayName]);
  const FullNameParts parts = SplitFullNameParts(fullName);
  // Written even when empty, unlike the two parts below.
  person.Set(Person::LastName, parts.last);
  if (!parts.first.empty()) person.Set(Person::FirstName, parts.first);
  if (!parts.middle.empty()) person.Set(Person::MiddleName, parts.middle);
}

void CompleteImportedName(Person& person) {
  if (!person[Person::FirstName].empty() || !person[Person::MiddleName].empty() ||
      !person[Person::LastName].empty()) {
    return;
  }
  if (!person[Person::DisplayName].empty()) {
    SplitFullName(person);
  } else if (!person[Person::WorkCompany].empty()) {
    const std::string company(person[Person::WorkCompany]);
    person.Set(Person::LastName, company);
  }
}

}  // namespace zentalo::addressbook
