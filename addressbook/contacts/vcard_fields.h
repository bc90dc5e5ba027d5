#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "addressbook/store/person.h"

namespace zentalo::addressbook {

// Which of a contact's fields a vCard property fills, and how a field's
// value is written back: what the import, the export and the sync (all
// Zentalo's own) share. What to do with a value no field is free for is
// each one's own business.

// The properties that fill fields, or name what a group's numbers are.
enum class VCardKind { kOther, kN, kFn, kNickname, kOrg, kTitle, kEmail, kTel, kAdr, kUrl, kNote, kOffice, kLabel, kShowAs };

// By name, in any case; kOther for the rest (PHOTO, BDAY, IMPP, X-...).
VCardKind VCardKindOf(std::string_view name);

// The components of N and ADR, in their order.
enum VCardNamePart : std::size_t { kFamilyName, kGivenName, kAdditionalNames, kNamePrefix, kNameSuffix, kNameParts };
enum VCardAddressPart : std::size_t {
  kPostOfficeBox,
  kExtendedAddress,
  kStreetAddress,
  kLocality,
  kRegion,
  kPostalCode,
  kCountryName,
  kAddressParts,
};

// A group's X-ABLabel longer than this is not used as one: a label
// repeats for every value of its group.
inline constexpr std::size_t kMaxVCardLabel = 32;

// Apple's built-in labels come as "_$!<Mobile>!$_": the label inside.
std::string CleanVCardLabel(std::string label);

// Fields in the order they are tried: the first free one takes the value.
struct VCardFieldChoice {
  std::array<Person::Field, 4> fields{};
  std::size_t count = 0;
  // What the value is, for a value no field takes ("Work mobile").
  const char* kind = "";
};

// A number by its TYPE (VCardParameters::Type flags); when they say
// neither home, work, cell, fax nor pager, its group's label does
// ("Mobile", "Work fax", ...). Fax, pager and cell go to their fields,
// HOME or WORK alone to that side's phone, the rest to the first free
// phone or mobile.
VCardFieldChoice PhoneFieldsFor(std::uint32_t types, std::string_view label);

// A web page: HOME (or, untyped, a label with "home" in it) to the personal
// page first, the rest to the business page first; a company has no home
// page.
VCardFieldChoice WebPageFieldsFor(std::uint32_t types, std::string_view label, bool company);

// A company's card: an empty N with its FN the same as its ORG company, or
// Apple's X-ABShowAs:COMPANY. A display name of blanks names nothing.
bool IsCompanyVCard(bool showAsCompany, bool anyName, std::string_view fullName, std::string_view company);

// The five address fields of one side.
struct VCardAddressFields {
  Person::Field street, city, zip, state, country;
};
inline constexpr VCardAddressFields kVCardHomeAddress = {Person::HomeStreet, Person::HomeCity, Person::HomeZip,
                                                         Person::HomeState, Person::HomeCountry};
inline constexpr VCardAddressFields kVCardWorkAddress = {Person::WorkStreet, Person::WorkCity, Person::WorkZip,
                                                         Person::WorkState, Person::WorkCountry};

// The side an ADR fills, given which sides are still free: HOME or WORK
// alone to that side; both, WORK first; neither, the first free side.
// Null when its side is taken.
const VCardAddressFields* AddressSideFor(std::uint32_t types, bool homeFree, bool workFree);

// A TEL value as a number: a tel: link (unless VALUE=text) is decoded, its
// ext= after a pause ("+1-555-555-0100,123"); anything else as written.
// Bytes of %XX escapes that are not UTF-8 count in `replaced`.
std::string VCardPhoneNumber(std::string value, bool textValue, std::size_t& replaced);

// How a field's value is written: the property with its parameters.
struct VCardFieldLine {
  Person::Field field;
  std::string_view head;
};
// Each number's TYPE says its field back to the import.
inline constexpr std::array<VCardFieldLine, 6> kVCardPhoneLines = {{
    {Person::HomePhone, "TEL;TYPE=HOME,VOICE"},
    {Person::HomeFax, "TEL;TYPE=HOME,FAX"},
    {Person::HomeMobile, "TEL;TYPE=CELL"},
    {Person::WorkPhone, "TEL;TYPE=WORK,VOICE"},
    {Person::WorkFax, "TEL;TYPE=WORK,FAX"},
    {Person::WorkMobile, "TEL;TYPE=WORK,CELL"},
}};
inline constexpr std::string_view kVCardHomeAddressHead = "ADR;TYPE=HOME";
inline constexpr std::string_view kVCardWorkAddressHead = "ADR;TYPE=WORK";
inline constexpr std::string_view kVCardHomePageHead = "URL;TYPE=HOME";
inline constexpr std::string_view kVCardWorkPageHead = "URL;TYPE=WORK";
inline constexpr std::string_view kVCardOfficeName = "X-ZENTALO-OFFICE";
// A number that looks like a link is marked as text, which the import
// keeps as written.
inline constexpr std::string_view kVCardTextValue = ";VALUE=text";

}  // namespace zentalo::addressbook
