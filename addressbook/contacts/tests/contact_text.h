#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "addressbook/store/person.h"
#include "common/code_page.h"
#include "common/utf8.h"

namespace zentalo::addressbook {

// Contacts written the short way in tests: only the fields that are set.
using FieldValues = std::vector<std::pair<Person::Field, std::string>>;

inline Person Contact(const FieldValues& fields) {
  Person person;
  for (const auto& [field, value] : fields) person.Set(field, value);
  return person;
}

inline std::vector<Person> Contacts(std::initializer_list<FieldValues> list) {
  std::vector<Person> contacts;
  for (const FieldValues& fields : list) contacts.push_back(Contact(fields));
  return contacts;
}

// Expected text as the tables type it: in Windows-1252 ("J\xF6rg"), made
// the UTF-8 the import gives; text that is valid UTF-8 already (a letter
// 1252 lacks, "\xC5\x81ucja") stays as it is.
inline std::string Utf8From1252(std::string_view text) {
  if (zentalo::IsValidUtf8(text)) return std::string(text);
  std::string utf8;
  zentalo::Windows1252().AppendUtf8(text, utf8);
  return utf8;
}

inline Person Utf8From1252(const Person& person) {
  Person utf8;
  for (std::size_t i = 0; i < Person::kFieldCount; ++i) utf8.Set(i, Utf8From1252(person[i]));
  return utf8;
}

inline std::vector<Person> Utf8From1252(const std::vector<Person>& contacts) {
  std::vector<Person> utf8;
  for (const Person& person : contacts) utf8.push_back(Utf8From1252(person));
  return utf8;
}

// A readable failure message: the set fields by name, bytes above 0x7E and
// control characters escaped.
inline std::string Describe(const Person& person) {
  std::string out = "{";
  for (std::size_t i = 0; i < Person::kFieldCount; ++i) {
    if (person[i].empty()) continue;
    out += std::string(out.size() > 1 ? ", " : "") + FieldName(i) + "=\"";
    for (char c : person[i]) {
      const unsigned char b = static_cast<unsigned char>(c);
      if (b < 0x20 || b > 0x7E) {
        static const char kHex[] = "0123456789ABCDEF";
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 15];
      } else {
        out += c;
      }
    }
    out += "\"";
  }
  return out + "}";
}

inline std::string Describe(const std::vector<Person>& contacts) {
  std::string out;
  for (const Person& person : contacts) out += "\n  " + Describe(person);
  return out.empty() ? " (none)" : out;
}

}  // namespace zentalo::addressbook
