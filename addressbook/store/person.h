#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zentalo::addressbook {

// One contact: 29 text fields in a fixed order. The order is the contact
// file's order, so it can never change. Fields hold 8-bit text, any length,
// line breaks included; the record neither validates nor trims them.
//
// The fields sit back to back in one buffer: an address book of many
// thousand contacts then loads with one allocation per contact.
class Person {
 public:
  enum Field : std::size_t {
    FirstName = 0,
    LastName,
    MiddleName,
    DisplayName,
    Nickname,
    Email,
    HomeStreet,
    HomeCity,
    HomeZip,
    HomeState,
    HomeCountry,
    HomePhone,
    HomeFax,
    HomeMobile,
    HomeWebPage,
    WorkStreet,
    WorkCity,
    WorkZip,
    WorkState,
    WorkCountry,
    WorkWebPage,
    WorkPhone,
    WorkFax,
    WorkMobile,
    WorkCompany,
    WorkJobTitle,
    WorkDept,
    WorkOffice,
    Notes,
  };
  static constexpr std::size_t kFieldCount = 29;

  Person() = default;

  // Empties all 29 fields.
  void Clear();

  // Index 0 to 28; out-of-range indices are a programming error. The view
  // stays valid until the record is next changed.
  std::string_view operator[](std::size_t index) const;

  // A record holds at most 4 GiB of text in all, as the contact file
  // can; Set and Assign refuse more and leave the record unchanged.
  static constexpr std::size_t kMaxTextSize = 0xFFFFFFFFu;
  bool Set(std::size_t index, std::string_view text);
  // All 29 fields at once, in index order.
  bool Assign(const std::array<std::string_view, kFieldCount>& fields);

  // Every field's text back to back, for a look at all of them at once
  // (whether a record is all ASCII).
  std::string_view AllText() const { return text_; }

  bool operator==(const Person& other) const { return ends_ == other.ends_ && text_ == other.text_; }
  bool operator!=(const Person& other) const { return !(*this == other); }

 private:
  // Copying a record copies all 29 fields: the implicit copy and move
  // members do exactly that, and self-assignment leaves it unchanged.
  std::string text_;                          // the fields, back to back
  // Where each field ends in text_; 32 bits keep the record small.
  std::array<std::uint32_t, kFieldCount> ends_{};
};

// The name of a field as the rest of the program spells it ("FirstName").
const char* FieldName(std::size_t index);

}  // namespace zentalo::addressbook
