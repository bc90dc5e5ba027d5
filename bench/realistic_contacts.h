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

  // A name in another script: Cyrillic, Greek, Chinese characters or
  // Vietnamese, by turns of `script` (0 to 3), in UTF-8.
  std::string ScriptWord(unsigned script, std::size_t low, std::size_t high) {
    std::string out;
    const std::size_t length = Between(low, high);
    switch (script % 4) {
      case 0:  // Дмитрий
        Append(out, 0x0410 + Next() % 32);
        for (std::size_t i = 1; i < length; ++i) Append(out, 0x0430 + Next() % 32);
        break;
      case 1: {  // Οδυσσέας
        Append(out, 0x0391 + Next() % 17);
        static constexpr char32_t kToned[] = {0x03AC, 0x03AD, 0x03AE, 0x03AF, 0x03CC, 0x03CD, 0x03CE};
        for (std::size_t i = 1; i < length; ++i) Append(out, Chance(15) ? kToned[Next() % 7] : 0x03B1 + Next() % 25);
        break;
      }
      case 2:  // 東京: a few characters whatever the length asked
        for (std::size_t i = 0; i < 1 + length % 3; ++i) Append(out, 0x4E00 + Next() % 0x5000);
        break;
      default: {  // Nguyễn: consonants and toned vowels
        for (std::size_t i = 0; i < length; ++i) {
          if (i % 2 == 0) {
            const char consonant = "bcdghklmnpqrstvx"[Next() % 16];
            Append(out, i == 0 ? consonant - 'a' + 'A' : consonant);
          } else {
            Append(out, Chance(60) ? 0x1EA1 + Next() % 0x59 : static_cast<char32_t>("aeiouy"[Next() % 6]));
          }
        }
      }
    }
    return out;
  }

 private:
  static void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

  std::uint64_t state_;
};

// What an address book of people and firms looks like: names always, a
// phone or two, often an e-mail and an address, sometimes notes. With
// `otherScripts`, that percentage of the contacts has its names
// in Cyrillic, Greek, Chinese characters or Vietnamese, in UTF-8; without,
// the contacts are the same as ever.
inline std::vector<Person> RealisticContacts(std::size_t count = kContacts, std::uint64_t seed = 20240601,
                                             unsigned otherScripts = 0) {
  Random r(seed);
  Random scripts(seed + 1);
  std::vector<Person> contacts(count);
  for (Person& p : contacts) {
    p.Set(Person::FirstName, r.Word(3, 10));
    p.Set(Person::LastName, r.Word(4, 12));
    if (r.Chance(20)) p.Set(Person::MiddleName, r.Word(1, 1));
    if (r.Chance(15)) p.Set(Person::Nickname, r.Word(3, 8));
    if (otherScripts != 0 && scripts.Chance(otherScripts)) {
      const unsigned script = scripts.Next() % 4;
      p.Set(Person::FirstName, scripts.ScriptWord(script, 3, 10));
      p.Set(Person::LastName, scripts.ScriptWord(script, 4, 12));
      if (!p[Person::MiddleName].empty()) p.Set(Person::MiddleName, scripts.ScriptWord(script, 1, 1));
      if (!p[Person::Nickname].empty()) p.Set(Person::Nickname, scripts.ScriptWord(script, 3, 8));
    }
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
