#pragma once

// What the two import fuzz targets start from and measure: an address book
// with people in it (one without any name), and the total text it holds.
#include <cstddef>
#include <vector>

#include "addressbook/store/person.h"

namespace zentalo::fuzz {

inline std::size_t TextSize(const std::vector<zentalo::addressbook::Person>& contacts) {
  std::size_t total = 0;
  for (const auto& person : contacts) {
    for (std::size_t i = 0; i < zentalo::addressbook::Person::kFieldCount; ++i) total += person[i].size();
  }
  return total;
}

inline std::vector<zentalo::addressbook::Person> StartingBook() {
  using zentalo::addressbook::Person;
  std::vector<Person> contacts(3);
  contacts[0].Set(Person::FirstName, "Ann");
  contacts[0].Set(Person::LastName, "Lee");
  contacts[1].Set(Person::Nickname, "Bibi");
  contacts[2].Set(Person::LastName, "Acme");
  return contacts;
}

}  // namespace zentalo::fuzz
