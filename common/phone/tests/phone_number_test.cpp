#include "common/phone/phone_number.h"

#include <gtest/gtest.h>

#include <string>

namespace zentalo::phone {
namespace {

const PhoneRegion& Home() { return UnitedStates(); }

TEST(PhoneRegions, TheGeneratedTableHoldsTheFactsOfTheHomeLinesAndCodes) {
  const PhoneRegion& us = UnitedStates();
  EXPECT_EQ(std::string(us.code), "US");
  EXPECT_EQ(us.countryCode, 1);
  EXPECT_EQ(std::string(us.internationalPrefix), "011");
  EXPECT_EQ(std::string(us.nationalPrefix), "1");
  EXPECT_TRUE(us.PossibleLength(10));
  EXPECT_EQ(std::string(RegionByCode("BY")->trunkPrefixes), "80|0|8");
  EXPECT_FALSE(us.PossibleLength(11));

  ASSERT_NE(RegionByCode("gb"), nullptr);
  EXPECT_EQ(RegionByCode("GB")->countryCode, 44);
  EXPECT_EQ(std::string(RegionByCode("GB")->nationalPrefix), "0");
  EXPECT_EQ(std::string(RegionByCode("AU")->internationalPrefix), "0011");
  EXPECT_EQ(RegionByCode("XX"), nullptr);
  EXPECT_EQ(RegionByCode(""), nullptr);
  EXPECT_EQ(std::string(HomeRegionFor("gb").code), "GB");
  EXPECT_EQ(std::string(HomeRegionFor("Narnia").code), "US");
  EXPECT_EQ(std::string(HomeRegionFor("001").code), "US");

  // A code shared by regions has one main region; codes of no region have none.
  EXPECT_EQ(std::string(RegionForCountryCode(1)->code), "US");
  EXPECT_EQ(std::string(RegionForCountryCode(7)->code), "RU");
  EXPECT_EQ(std::string(RegionForCountryCode(800)->code), "001");
  EXPECT_EQ(RegionForCountryCode(0), nullptr);
  EXPECT_EQ(RegionForCountryCode(999), nullptr);
}

TEST(ReadPhoneNumber, CountryNationalNumberAndExtensionAsThePhoneNetworkSeesThem) {
  const struct {
    const char* text;
    bool ok;
    int countryCode;
    const char* national;
    const char* extension;
  } cases[] = {
      {"+1 555-010-0100", true, 1, "5550100100", ""},
      {"+44 20 7946 0958", true, 44, "2079460958", ""},
      {"+44 (0)20 7946 0958", true, 44, "2079460958", ""},  // the trunk prefix written in brackets
      {"011442079460958", true, 44, "2079460958", ""},      // the home line's international prefix
      {"0044 20 7946 0958", true, 44, "2079460958", ""},
      {"+39 06 1234 5678", true, 39, "0612345678", ""},     // Italy keeps its leading zero
      {"(555) 010-0100", true, 0, "5550100100", ""},
      {"555.010.0177", true, 0, "5550100177", ""},
      {"1-800-FLOWERS", true, 1, "8003569377", ""},      // the home's country code without "+"
      {"1-800-flowers", true, 1, "8003569377", ""},
      {"1-800-FAX-4567", true, 1, "8003294567", ""},     // the X of FAX is a letter, not an extension
      {"44 20 7946 0958", true, 0, "442079460958", ""},   // another country's code without "+" is digits
      {"555-0100 x123", true, 0, "5550100", "123"},
      {"555-0100x123", true, 0, "5550100", "123"},
      {"555-0100 ext. 123", true, 0, "5550100", "123"},
      {"555-0100 Ext 123", true, 0, "5550100", "123"},
      {"555-0100 extension 9", true, 0, "5550100", "9"},
      {"555-0100 #123", true, 0, "5550100", "123"},
      {"+1-555-010-0100;ext=123", true, 1, "5550100100", "123"},
      {"555 0100,123", true, 0, "5550100", ""},  // after a pause: dialed, no part of the number
      {"  +1 555 010 0100  ", true, 1, "5550100100", ""},
      {"+1\xC2\xA0" "555\xC2\xA0" "010\xC2\xA0" "0100", true, 1, "5550100100", ""},
      {"", false, 0, "", ""},
      {"+", false, 0, "", ""},
      {"ext 123", false, 0, "", ""},
      {"FLOWERS", false, 0, "", ""},        // letters before any digit: a word
      {"*72", false, 0, "", ""},            // a service code
      {"#31#5550100", false, 0, "", ""},
      {"+0 555", false, 0, "", ""},         // no country calling code
      {"+999 1234567", false, 0, "", ""},
      {"555@0100", false, 0, "", ""},
      {"555\xC2\xA2" "0100", false, 0, "", ""},  // another character beginning like a no-break space
      {"1234567890123456789012345", false, 0, "", ""},  // more digits than any number has
  };
  for (const auto& c : cases) {
    const PhoneNumber number = ReadPhoneNumber(c.text, Home());
    EXPECT_EQ(number.ok, c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(number.countryCode, c.countryCode) << c.text;
    EXPECT_EQ(number.national.view(), c.national) << c.text;
    EXPECT_EQ(number.extension.view(), c.extension) << c.text;
  }
}

TEST(NationalNumberIn, ANumberWithoutCountryIsReadInTheRegionItIsComparedIn) {
  const struct {
    const char* digits;
    const char* region;
    const char* national;
  } cases[] = {
      {"15550100100", "US", "5550100100"},  // the trunk prefix
      {"5550100100", "US", "5550100100"},
      {"5550100", "US", "5550100"},         // a local number keeps its digits
      {"02079460958", "GB", "2079460958"},
      {"442079460958", "GB", "2079460958"},  // the country code written without "+"
      {"0612345678", "IT", "0612345678"},   // no trunk prefix in Italy
      {"0987654321", "VN", "987654321"},
  };
  for (const auto& c : cases) {
    Digits<kMaxNumberDigits> national;
    NationalNumberIn(c.digits, *RegionByCode(c.region), national);
    EXPECT_EQ(national.view(), c.national) << c.digits << " in " << c.region;
  }
}

TEST(MatchNumbers, TheLevelsOfAgreementBetweenTwoNumbers) {
  using M = NumberMatch;
  const struct {
    const char* a;
    const char* b;
    NumberMatch level;
  } cases[] = {
      {"+44 20 7946 0958", "011442079460958", M::kExact},
      {"+44 20 7946 0958", "0044 20 7946 0958", M::kExact},
      {"+1 555-010-0100", "+1 (555) 010-0100", M::kExact},
      {"+1 555-010-0100 x12", "+15550100100 ext 12", M::kExact},
      // One side names no country: read in the other's.
      {"+1 555-010-0100", "(555) 010-0100", M::kNationalNumber},
      {"+44 20 7946 0958", "020 7946 0958", M::kNationalNumber},
      {"+41 31 123 45 67", "031 123 45 67", M::kNationalNumber},
      {"+84 987 654 321", "0987 654 321", M::kNationalNumber},
      // Neither does: both are read as numbers of the home line.
      {"1-555-010-0100", "(555) 010-0100", M::kNationalNumber},
      {"555.010.0177", "5550100177", M::kNationalNumber},
      {"1-800-FLOWERS", "18003569377", M::kExact},  // both name the home's code without "+"
      {"1-800-FLOWERS", "800-356-9377", M::kNationalNumber},
      {"555-0111", "555-0111", M::kNationalNumber},
      // A local number the end of a longer one, or one extension missing.
      {"555-0100", "(212) 555-0100", M::kShortNationalNumber},
      {"555-0100", "+1 212 555 0100", M::kShortNationalNumber},
      {"555-0100 x123", "555-0100", M::kShortNationalNumber},
      // No match: contained but not at the end, too short, other countries,
      // other extensions, no number at all.
      {"5550100", "15550100199", M::kNone},
      {"555-010-0100", "25550100100", M::kNone},  // a whole national number is no local one
      {"0100", "555-0100", M::kNone},
      {"0100", "0100", M::kNone},
      {"+44 20 7946 0958", "+1 20 7946 0958", M::kNone},
      {"+44 20 7946 0958", "+33 1 23 45 67 89", M::kNone},
      {"555-0100 x1", "555-0100 x2", M::kNone},
      {"*72", "*72", M::kNone},
      {"", "555-0100", M::kNone},
  };
  for (const auto& c : cases) {
    const PhoneNumber a = ReadPhoneNumber(c.a, Home());
    const PhoneNumber b = ReadPhoneNumber(c.b, Home());
    EXPECT_EQ(MatchNumbers(a, b, Home()), c.level) << c.a << " / " << c.b;
    EXPECT_EQ(MatchNumbers(b, a, Home()), c.level) << c.b << " / " << c.a << " (the other way)";
    if (c.level != M::kNone) {
      EXPECT_EQ(MatchKeyOf(a), MatchKeyOf(b)) << c.a << " / " << c.b;
    }
  }
}

TEST(MatchNumbers, AnotherHomeLineReadsNumbersWithoutCountryAsItsOwn) {
  const PhoneRegion& gb = *RegionByCode("GB");
  EXPECT_EQ(MatchNumbers(ReadPhoneNumber("020 7946 0958", gb), ReadPhoneNumber("+44 20 7946 0958", gb), gb),
            NumberMatch::kNationalNumber);
  // In Britain "011" is no international prefix, "00" is.
  EXPECT_EQ(ReadPhoneNumber("011442079460958", gb).countryCode, 0);
  EXPECT_EQ(ReadPhoneNumber("0015550100100", gb).countryCode, 1);
}

}  // namespace
}  // namespace zentalo::phone
