#pragma once

#include <string>
#include <string_view>

#include "addressbook/store/person.h"
#include "common/phone/phone_number.h"

// How the sync (Zentalo's own) brings together two versions of a contact
// so that no edit is lost, and which contacts are one on a first sync.
namespace zentalo::addressbook::sync {

// The three-way merge of a contact's fields: `base` as both sides had it
// at the last sync (an empty record when there is none), `mine` as it is
// here, `theirs` as the server has it. A field changed on one side takes
// that side's value; emptied (the notes too), it stays empty. A field
// both changed to different values keeps the server's, and ours goes to
// the notes as a "Label: value" line, as the import keeps what has no
// field, so no edit is lost. `conflicted` tells whether that happened.
Person MergeFields(const Person& base, const Person& mine, const Person& theirs, bool& conflicted);

// The label a field's value has in the notes: the list's column caption
// ("Home Mobile"), or "Display Name", "Work Office", "Notes".
std::string_view FieldLabel(std::size_t field);

// What a first sync matches a contact by: its name, folded (case and
// accents ignored, blanks collapsed), and its numbers, compared as the
// caller lookup compares them (phone::MatchNumbers against the home line's
// country).
struct MatchKey {
  std::string name;                 // empty: a contact without a name never matches
  std::string numbers[6];           // the phone, fax and mobile fields as written
  const phone::PhoneRegion* home = &phone::UnitedStates();
  bool HasNumbers() const;
  // Whether the two share a number: the same country and national number,
  // or the same national number where one side names no country.
  bool SharesNumberWith(const MatchKey& other) const;
};
MatchKey MatchKeyOf(const Person& person, const phone::PhoneRegion& home = phone::UnitedStates());

}  // namespace zentalo::addressbook::sync
