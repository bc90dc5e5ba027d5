#pragma once

#include <string>
#include <string_view>

#include "addressbook/store/person.h"

// How the sync (Zentalo's own) brings together two versions of a contact
// so that no edit is lost, and which contacts are one on a first sync.
namespace zentalo::addressbook::sync {

// The three-way merge of a contact's fields: `base` as both sides had it
// at the last sync (an empty record when there is none), `mine` as it is
// here, `theirs` as the server has it. A field changed on one side takes
// that side's value. A field both changed to different values keeps the
// server's, and ours goes to the notes as a "Label: value" line, as the
// import keeps what has no field, so no edit is lost. `conflicted` tells
// whether that happened.
Person MergeFields(const Person& base, const Person& mine, const Person& theirs, bool& conflicted);

// The label a field's value has in the notes: the list's column caption
// ("Home Mobile"), or "Display Name", "Work Office", "Notes".
std::string_view FieldLabel(std::size_t field);

// What a first sync matches a contact by: its name, folded (case and
// accents ignored, blanks collapsed), and its numbers as digits.
struct MatchKey {
  std::string name;                 // empty: a contact without a name never matches
  std::string numbers[6];           // the phone, fax and mobile fields, digits only
  bool HasNumbers() const;
  // Whether the two share a number.
  bool SharesNumberWith(const MatchKey& other) const;
};
MatchKey MatchKeyOf(const Person& person);

}  // namespace zentalo::addressbook::sync
