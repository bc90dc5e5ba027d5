#pragma once

#include <string>
#include <string_view>

// Text in one normal form, Unicode's canonical decomposition (NFD), so that
// what is the same text is the same bytes: "José" with a composed é (as a
// keyboard types it) and with "e" and a combining accent (as some phones
// and Macs write it). Nothing else changes: case, accents and
// compatibility forms stay, unlike the filter's fold.
namespace zentalo::addressbook {

// `text` in canonical form: `text` itself when it is already (ASCII is),
// else the form written into `storage`. Bytes that are no UTF-8 stay as
// they are.
std::string_view CanonicalForm(std::string_view text, std::string& storage);

}  // namespace zentalo::addressbook
