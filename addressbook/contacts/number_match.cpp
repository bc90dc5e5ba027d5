/*
 * Drops the leading 1 of an eleven-character number, returning a view into the caller's text.
 */
#include "addressbook/contacts/number_match.h"

namespace zentalo::addressbook {

std::string_view WithoutCountryCodeOne(std::string_view number) {
  constexpr std::size_t kWithCountryCode = 11;
  if (number.size() == kWithCountryCode && number.front() == '1') number.remove_prefix(1);
  return number;
}

}  // namespace zentalo::addressbook
