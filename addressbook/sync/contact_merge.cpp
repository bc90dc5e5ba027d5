/*
 * Settles two versions of a contact field by field, and builds the keys that decide whether two
 * contacts are the same. MergeFields starts from the server's record, lays one-sided local edits
 * over it and collects the local values that lost, labelled by FieldLabel, for the notes.
 * MatchKeyOf stores a normalised name and the numbers as written; these are parsed only when
 * HasNumbers or SharesNumberWith is called.
 */
#include "addressbook/sync/contact_merge.h"

#include <array>

#include "addressbook/contacts/contact_columns.h"
#include "addressbook/contacts/leftover_values.h"
#include "addressbook/contacts/text_fold.h"

namespace zentalo::addressbook::sync {

namespace {

// The order decides which slot of MatchKey::numbers a field fills. The count must not exceed that
// array's size, since MatchKeyOf writes one slot per entry.
constexpr std::array<std::size_t, 6> kNumberFields = {Person::HomePhone, Person::HomeFax,  Person::HomeMobile,
                                                      Person::WorkPhone, Person::WorkFax,  Person::WorkMobile};


}  // namespace

std::string_view FieldLabel(std::size_t field) {
  switch (field) {
    case Person::DisplayName:
      return "Display Name";
    case Person::WorkOffice:
      return "Work Office";
    case Person::Notes:
      return "Notes";
    default:
      break;
  }
  for (const ContactColumn& column : ContactColumns()) {
    if (ContactColumnField(column.id) == field) return column.caption;
  }
  return FieldName(field);
}

Person MergeFields(const Person& base, const Person& mine, const Person& theirs, bool& conflicted) {
  conflicted = false;
  Person merged = theirs;
  merged.SetCard(theirs.card());
  std::string leftovers;
  for (std::size_t field = 0; field < Person::kFieldCount; ++field) {
    const std::string_view was = base[field];
    const std::string_view ours = mine[field];
    const std::string_view server = theirs[field];
    if (ours == was || ours == server) continue;  // theirs stands
    // Only our side changed. With base "1", mine "2" and theirs "1" the result is "2"; had theirs
    // been "3", "3" would stay and "2" would go to the leftovers.
    if (server == was) {
      merged.Set(field, ours);  // an emptied field too: what was cleared here stays cleared
      continue;
    }
    conflicted = true;
    AppendLeftoverValue(leftovers, FieldLabel(field), ours);
  }
  // This waits for the loop to end because Notes is itself a field: the loop may replace it with
  // our text, which would wipe out lines added earlier.
  if (!leftovers.empty()) {
    std::string notes(merged[Person::Notes]);
    if (!notes.empty()) notes += "\r\n";
    notes += leftovers;
    merged.Set(Person::Notes, notes);
  }
  return merged;
}

bool MatchKey::HasNumbers() const {
  for (const std::string& number : numbers) {
    if (phone::ReadPhoneNumber(number, *home).ok) return true;
  }
  return false;
}

// Both sides are read against this key's region; other.home is not consulted.
bool MatchKey::SharesNumberWith(const MatchKey& other) const {
  for (const std::string& mine : numbers) {
    const phone::PhoneNumber a = phone::ReadPhoneNumber(mine, *home);
    if (!a.ok) continue;
    for (const std::string& theirs : other.numbers) {
      // The same number, whichever way each side wrote it.
      if (phone::MatchNumbers(a, phone::ReadPhoneNumber(theirs, *home), *home) >= phone::NumberMatch::kNationalNumber) {
        return true;
      }
    }
  }
  return false;
}

MatchKey MatchKeyOf(const Person& person, const phone::PhoneRegion& home) {
  static const TextFold fold;
  MatchKey key;
  // Only the address is kept, so the region must outlive the key.
  key.home = &home;
  std::string name;
  for (const std::size_t field : {Person::FirstName, Person::MiddleName, Person::LastName}) {
    const std::string_view part = person[field];
    if (part.empty()) continue;
    if (!name.empty()) name.push_back(' ');
    name.append(part);
  }
  if (name.empty()) name = std::string(person[Person::DisplayName]);
  if (name.empty()) name = std::string(person[Person::WorkCompany]);
  // Blanks collapsed, so "Ann  Lee" and "Ann Lee " are one name.
  const std::string folded = fold.Folded(name);
  // A blank is stored only after a non-blank, which drops leading blanks and shortens runs to one;
  // a single trailing blank is removed after the loop.
  for (const char c : folded) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (!key.name.empty() && key.name.back() != ' ') key.name.push_back(' ');
    } else {
      key.name.push_back(c);
    }
  }
  if (!key.name.empty() && key.name.back() == ' ') key.name.pop_back();
  for (std::size_t i = 0; i < kNumberFields.size(); ++i) key.numbers[i] = std::string(person[kNumberFields[i]]);
  return key;
}

}  // namespace zentalo::addressbook::sync
