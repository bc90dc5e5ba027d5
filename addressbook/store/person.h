#pragma once

#include <array>
#include <cstddef>
#include <string>

// One contact: 29 text fields in a fixed order. The order is the contact
// file's order, so it can never change. Fields hold 8-bit text, any length,
// line breaks included; the record neither validates nor trims them.
class CPerson {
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

  CPerson() { Clear(); }

  // Empties all 29 fields.
  void Clear();

  // Index 0 to 28; out-of-range indices are a programming error.
  std::string& operator[](std::size_t index) { return fields_.at(index); }
  const std::string& operator[](std::size_t index) const { return fields_.at(index); }

  bool operator==(const CPerson& other) const { return fields_ == other.fields_; }
  bool operator!=(const CPerson& other) const { return !(*this == other); }

 private:
  // Copying a record copies all 29 fields: the implicit copy and move
  // members do exactly that, and self-assignment leaves it unchanged.
  std::array<std::string, kFieldCount> fields_;
};

// The name of a field as the rest of the program spells it ("FirstName").
const char* FieldName(std::size_t index);
