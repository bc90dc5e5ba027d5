#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The facts of each region's telephone numbers, from libphonenumber's
// metadata: written by scripts/phone-regions-table.py into
// phone_regions_table.cpp, never typed by hand.
namespace zentalo::phone {

struct PhoneRegion {
  char code[4];                  // "US", "GB"; "001" for a non-geographic code (800, 882, ...)
  std::uint16_t countryCode;     // 1, 44
  char internationalPrefix[6];   // what a caller there dials before a country code: "011", "00"
  char nationalPrefix[4];        // the trunk prefix dialed before a national number: "1", "0"; "" for none
  char trunkPrefixes[16];        // every trunk prefix a number may be written with, longest first: "80|8|0"
  std::uint32_t lengths;         // bit n set: a national significant number of n digits is possible
  bool mainForCode;              // the region whose facts stand for its code (US for 1)

  bool PossibleLength(std::size_t digits) const { return digits < 32 && (lengths >> digits & 1u) != 0; }
  // Longer than any national number of the region.
  bool TooLong(std::size_t digits) const;
};

// Sorted by code; the non-geographic rows ("001") at the end, by country code.
extern const PhoneRegion kPhoneRegions[];
extern const std::size_t kPhoneRegionCount;
// Index into kPhoneRegions of each country calling code's main region,
// rising by country calling code.
extern const std::uint16_t kMainRegionByCode[];
extern const std::size_t kCountryCodeCount;

// The region of a code such as "US" or "gb" (any case); nullptr for none.
const PhoneRegion* RegionByCode(std::string_view code);
// The main region of a country calling code; nullptr when no region has it.
const PhoneRegion* RegionForCountryCode(unsigned countryCode);
// The United States: the home line when no setting says otherwise.
const PhoneRegion& UnitedStates();
// The home line of a setting's region code: its region, or the United
// States for a code of no region or of no country ("001").
const PhoneRegion& HomeRegionFor(std::string_view code);

}  // namespace zentalo::phone
