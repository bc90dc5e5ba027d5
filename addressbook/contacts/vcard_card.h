#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "addressbook/contacts/vcard_fields.h"
#include "addressbook/contacts/vcard_lines.h"
#include "addressbook/store/person.h"
#include "common/code_page.h"

namespace zentalo::addressbook {

// One card's properties gathered, then made into a contact (see
// vcard_import.h for what each property gives). The properties are kept
// until the card ends because a group's label may follow the number it
// names.
class VCardCard {
 public:
  // `textIsUtf8`: the whole file is UTF-8 (it was, or it was made so from
  // UTF-16), so every value but a quoted-printable one is UTF-8 whatever
  // its CHARSET says. `codePage` reads a value in the system's code page,
  // `charsets` one whose CHARSET names another.
  VCardCard(const zentalo::CodePage& codePage, const zentalo::CodePageDecoder& charsets, bool textIsUtf8)
      : codePage_(codePage), charsets_(charsets), textIsUtf8_(textIsUtf8) {}

  void Begin();
  void Add(const VCardLine& line);
  // The contact, before name completion; false when it fills no field.
  bool Finish(Person& person);
  // Characters of the values added so far that could not be read (each
  // U+FFFD in the contact).
  std::size_t replaced() const { return replaced_; }

 private:
  using Kind = VCardKind;
  struct Property {
    Kind kind;
    std::uint32_t types;
    std::string group;
    // Quoted-printable decoded and made UTF-8, still escaped: in UTF-8 a
    // backslash is never part of another character, as a double-byte code
    // page's trail byte can be.
    std::string value;
    bool textValue;  // VALUE=text: a tel: number stays as written
  };

  static constexpr unsigned kSystemCodePage = 0;
  // The code page a value is read in (see vcard_import.h).
  unsigned CodePageOf(std::string_view value, const VCardParameters& parameters) const;
  // `text` in UTF-8, counting what could not be read.
  std::string Utf8(std::string_view text, unsigned codePage);
  std::string Text(const Property& property) const;
  // The ";" components of the value, unescaped, into components_.
  void Components(const Property& property);
  // A company's card: an empty N with its FN the same as its ORG, or
  // X-ABShowAs:COMPANY (Apple's).
  bool IsCompanyCard() const;
  std::string LabelOf(const Property& property, const char* fallback) const;
  bool Place(std::initializer_list<Person::Field> targets, std::string value);
  void Leftover(const std::string& label, const std::string& value);
  void PlaceName(const Property& property);
  void PlacePhone(const Property& property);
  void PlaceAddress(const Property& property);
  void PlaceOne(const Property& property);

  const zentalo::CodePage& codePage_;
  const zentalo::CodePageDecoder& charsets_;
  const bool textIsUtf8_;
  std::size_t replaced_ = 0;
  bool version21_ = false;
  // Per card, found once: each group's label (lower-case group name) and
  // the first FN; whether a company's card; whether an N took the names.
  std::map<std::string, std::string> labels_;
  std::string fullName_;
  bool company_ = false;
  bool nameTaken_ = false;
  std::vector<Property> properties_;
  std::vector<std::string> components_;
  std::string decoded_;
  std::array<std::string, Person::kFieldCount> fields_;
  std::string leftovers_;
};

}  // namespace zentalo::addressbook
