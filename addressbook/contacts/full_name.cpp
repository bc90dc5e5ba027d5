#include "addressbook/contacts/full_name.h"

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
    parts.last = t.substr(split + 1);
    t = TrimBlanks(t.substr(0, split + 1));
  }
  const std::size_t q = t.find_first_of(" .");
  if (q == std::string_view::npos) return parts;
  parts.first = TrimBlanks(t.substr(0, q + 1));
  if (q + 1 < t.size()) parts.middle = TrimBlanks(t.substr(q + 1));
  return parts;
}

void SplitFullName(CPerson& person) {
  const std::string fullName(person[CPerson::DisplayName]);
  const FullNameParts parts = SplitFullNameParts(fullName);
  person.Set(CPerson::LastName, parts.last);
  if (!parts.first.empty()) person.Set(CPerson::FirstName, parts.first);
  if (!parts.middle.empty()) person.Set(CPerson::MiddleName, parts.middle);
}

void CompleteImportedName(CPerson& person) {
  if (!person[CPerson::FirstName].empty() || !person[CPerson::MiddleName].empty() ||
      !person[CPerson::LastName].empty()) {
    return;
  }
  if (!person[CPerson::DisplayName].empty()) {
    SplitFullName(person);
  } else if (!person[CPerson::WorkCompany].empty()) {
    const std::string company(person[CPerson::WorkCompany]);
    person.Set(CPerson::LastName, company);
  }
}
