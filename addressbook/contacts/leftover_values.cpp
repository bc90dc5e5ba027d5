/*
 * Adds a labelled value to the notes; the line break goes in front, so the notes never end with
 * one.
 */
#include "addressbook/contacts/leftover_values.h"

namespace zentalo::addressbook {

void AppendLeftoverValue(std::string& notes, std::string_view label, std::string_view value) {
  if (value.empty()) return;
  if (!notes.empty()) notes += "\r\n";
  notes.append(label.data(), label.size());
  notes += ": ";
  notes.append(value.data(), value.size());
}

}  // namespace zentalo::addressbook
