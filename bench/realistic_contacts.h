#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "addressbook/store/person.h"

// The benchmarks' address book: contacts as people and firms keep them, the
// same on every run and every machine.
namespace zentalo::bench {

using addressbook::Person;

inline constexpr std::size_t kContacts = 100000;

class Random {
 public:
  explicit Random(std::uint64_t seed = 20240601) : state_(seed) {}
  std::uint32_t Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state_ >> 33);
  }
  std::size_t Between(std::size_t low, std::size_t high) { return low + Next() % (high - low + 1); }
  std::string Word(std::size_t low, std::size_t high) {
    std::string out(Between(low, high), 'a');
    for (char& c : out) c = static_cast<char>('a' + Next() % 26);
    out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
  }
  std::string Digits(std::size_t n) {
    std::string out(n, '0');
    for (char& c : out) c = static_cast<char>('0' + Next() % 10);
    return out;
  }
  bool Chance(unsigned percent) { return Next() % 100 < percent; }

 private:
  std::uint64_t state_;
};

// What an address book of people and firms looks like: names always, a
// phone or two, often an e-mail and an address, sometimes notes.
inline std::vector<Person> RealisticContacts(std::size_t count = kContacts, std::uint64_t seed = 20240601) {
  Random r(seed);
  std::vector<Person> contacts(count);
  for (Person& p : contacts) {
    p.Set(Person::FirstName, r.Word(3, 10));
    p.Set(Person::LastName, r.Word(4, 12));
    if (r.Chance(20)) p.Set(Person::MiddleName, r.Word(1, 1));
    if (r.Chance(15)) p.Set(Person::Nickname, r.Word(3, 8));
    if (r.Chance(70)) p.Set(Person::Email, r.Word(3, 10) + "." + r.Word(4, 10) + "@example.com");
    if (r.Chance(60)) {
      p.Set(Person::HomeStreet, std::to_string(r.Between(1, 9999)) + " " + r.Word(5, 12) + " Street");
      p.Set(Person::HomeCity, r.Word(4, 14));
      p.Set(Person::HomeZip, r.Digits(5));
      p.Set(Person::HomeState, r.Word(2, 2));
      p.Set(Person::HomeCountry, "USA");
    }
    p.Set(Person::HomePhone, "(" + r.Digits(3) + ") " + r.Digits(3) + "-" + r.Digits(4));
    if (r.Chance(50)) p.Set(Person::HomeMobile, r.Digits(3) + "-" + r.Digits(3) + "-" + r.Digits(4));
    if (r.Chance(40)) {
      p.Set(Person::WorkCompany, r.Word(4, 16) + " Inc.");
      p.Set(Person::WorkPhone, "1-" + r.Digits(3) + "-" + r.Digits(3) + "-" + r.Digits(4));
      p.Set(Person::WorkJobTitle, r.Word(5, 20));
      p.Set(Person::WorkWebPage, "http://www." + r.Word(4, 12) + ".com/");
    }
    if (r.Chance(25)) p.Set(Person::Notes, r.Word(20, 60) + "\r\n" + r.Word(10, 120));
  }
  return contacts;
}

}  // namespace zentalo::bench
