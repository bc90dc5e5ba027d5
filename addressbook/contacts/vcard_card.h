#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "addressbook/contacts/ansi_text.h"
#include "addressbook/contacts/vcard_lines.h"
#include "addressbook/store/person.h"

namespace zentalo::addressbook {

// One card's properties gathered, then made into a contact (see
// vcard_import.h for what each property gives). The properties are kept
// until the card ends because a group's label may follow the number it
// names.
class VCardCard {
 public:
  // A group's label longer than this is not used as one: a label repeats
  // for every value of its group.
  static constexpr std::size_t kMaxLabel = 32;

  // `textIsAnsi`: the whole file was already made ANSI (a UTF-16 file), so
  // only quoted-printable values still need converting.
  VCardCard(const AnsiConverter& converter, bool textIsAnsi) : converter_(converter), textIsAnsi_(textIsAnsi) {}

  void Begin();
  void Add(const VCardLine& line);
  // The contact, before name completion; false when it fills no field.
  bool Finish(Person& person);

 private:
  enum class Kind { kN, kFn, kNickname, kOrg, kTitle, kEmail, kTel, kAdr, kUrl, kNote, kOffice, kLabel };
  struct Property {
    Kind kind;
    std::uint32_t types;
    std::string group;
    std::string value;  // in ANSI, still escaped
  };

  std::string Text(const Property& property) const;
  std::string LabelOf(const Property& property, const char* fallback) const;
  bool Place(std::initializer_list<Person::Field> targets, std::string value);
  void Leftover(const std::string& label, const std::string& value);
  void PlaceName(const Property& property);
  void PlacePhone(const Property& property);
  void PlaceAddress(const Property& property);
  void PlaceOne(const Property& property);

  const AnsiConverter& converter_;
  const bool textIsAnsi_;
  bool version21_ = false;
  bool version40_ = false;
  // Per card, found once: each group's label (lower-case group name) and
  // the first FN.
  std::map<std::string, std::string> labels_;
  std::string fullName_;
  std::vector<Property> properties_;
  std::vector<std::string> components_;
  std::string decoded_;
  std::array<std::string, Person::kFieldCount> fields_;
  std::string leftovers_;
};

}  // namespace zentalo::addressbook
