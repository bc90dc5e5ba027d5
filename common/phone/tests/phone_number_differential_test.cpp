// Our match levels against libphonenumber's isNumberMatch, for a home line
// in the United States, over libphonenumber's own example numbers of every
// region, each written in the ways people and phones write it. Where the
// two disagree, a row of kDifferences must say why; any other disagreement
// fails.
#include <gtest/gtest.h>

#include <phonenumbers/phonenumberutil.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/phone/phone_number.h"

namespace zentalo::phone {
namespace {

using i18n::phonenumbers::PhoneNumberUtil;
using LibNumber = i18n::phonenumbers::PhoneNumber;

const char kHome[] = "US";

NumberMatch FromLibrary(PhoneNumberUtil::MatchType type) {
  switch (type) {
    case PhoneNumberUtil::EXACT_MATCH:
      return NumberMatch::kExact;
    case PhoneNumberUtil::NSN_MATCH:
      return NumberMatch::kNationalNumber;
    case PhoneNumberUtil::SHORT_NSN_MATCH:
      return NumberMatch::kShortNationalNumber;
    default:
      return NumberMatch::kNone;
  }
}

// libphonenumber's isNumberMatch for a home line: a text that names its
// country ("+", or the home line's international prefix) is parsed as it
// stands; one that names none is read in the other's country, or in the
// home country when neither names one, and its best level is then the
// same national number (as isNumberMatch gives for a number without one).
NumberMatch LibraryMatch(const std::string& a, const std::string& b) {
  const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
  LibNumber first;
  LibNumber second;
  if (util.ParseAndKeepRawInput(a, kHome, &first) != PhoneNumberUtil::NO_PARSING_ERROR ||
      util.ParseAndKeepRawInput(b, kHome, &second) != PhoneNumberUtil::NO_PARSING_ERROR) {
    return NumberMatch::kNone;
  }
  const bool firstNamesCountry = first.country_code_source() != LibNumber::FROM_DEFAULT_COUNTRY;
  const bool secondNamesCountry = second.country_code_source() != LibNumber::FROM_DEFAULT_COUNTRY;
  if (firstNamesCountry && secondNamesCountry) return FromLibrary(util.IsNumberMatch(first, second));
  if (firstNamesCountry) return FromLibrary(util.IsNumberMatchWithOneString(first, b));
  if (secondNamesCountry) return FromLibrary(util.IsNumberMatchWithOneString(second, a));
  const NumberMatch both = FromLibrary(util.IsNumberMatch(first, second));
  return both == NumberMatch::kExact ? NumberMatch::kNationalNumber : both;
}

struct Written {
  std::string text;
  std::string how;  // which way of writing it
};

// Every example number of every region and global network code, written
// as E.164, international, national, from the home line (011), from
// Europe (00), with an extension, and with letters where its last four
// digits stand on lettered keys.
std::vector<std::vector<Written>> Corpus() {
  const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
  std::vector<LibNumber> numbers;
  std::set<std::string> regions;
  util.GetSupportedRegions(&regions);
  for (const std::string& region : regions) {
    for (const auto type : {PhoneNumberUtil::FIXED_LINE, PhoneNumberUtil::MOBILE, PhoneNumberUtil::TOLL_FREE}) {
      LibNumber number;
      if (util.GetExampleNumberForType(region, type, &number)) numbers.push_back(number);
    }
  }
  std::set<int> global;
  util.GetSupportedGlobalNetworkCallingCodes(&global);
  for (const int code : global) {
    LibNumber number;
    if (util.GetExampleNumberForNonGeoEntity(code, &number)) numbers.push_back(number);
  }
  std::vector<std::vector<Written>> corpus;
  for (const LibNumber& number : numbers) {
    std::vector<Written> ways;
    std::string text;
    util.Format(number, PhoneNumberUtil::E164, &text);
    ways.push_back({text, "E.164"});
    util.Format(number, PhoneNumberUtil::INTERNATIONAL, &text);
    ways.push_back({text, "international"});
    const std::string international = text;
    util.Format(number, PhoneNumberUtil::NATIONAL, &text);
    ways.push_back({text, "national"});
    util.FormatOutOfCountryCallingNumber(number, "US", &text);
    ways.push_back({text, "from the US"});
    util.FormatOutOfCountryCallingNumber(number, "DE", &text);
    ways.push_back({text, "from Germany"});
    LibNumber withExtension = number;
    withExtension.set_extension("123");
    util.Format(withExtension, PhoneNumberUtil::INTERNATIONAL, &text);
    ways.push_back({text, "with an extension"});
    std::string lettered = international;
    int replaced = 0;
    for (std::size_t i = lettered.size(); i-- > 0 && replaced < 4;) {
      const char c = lettered[i];
      if (c < '0' || c > '9') continue;
      if (c < '2') break;
      static const char kFirstLetter[] = "ADGJMPTW";
      lettered[i] = kFirstLetter[c - '2'];
      ++replaced;
    }
    if (replaced == 4) ways.push_back({lettered, "with letters"});
    corpus.push_back(ways);
  }
  return corpus;
}

// A known, explained difference between the two.
struct Difference {
  const char* why;
  std::function<bool(const std::string& a, const std::string& b, NumberMatch ours, NumberMatch theirs)> applies;
};

// The text with a leading "00" written as "+", as phones read it; the
// text itself when it has none.
std::string DoubleZeroAsPlus(const std::string& text) {
  std::size_t first = text.find_first_not_of(" (");
  if (first == std::string::npos || text.compare(first, 2, "00") != 0) return text;
  std::size_t rest = first + 2;
  while (rest < text.size() && text[rest] == ' ') ++rest;
  return text.substr(0, first) + "+" + text.substr(rest);
}

// The national numbers the two are compared by, read in each other's
// country or the home line's: the shorter's length.
std::size_t ShorterNational(const std::string& a, const std::string& b) {
  const PhoneRegion& home = UnitedStates();
  const PhoneNumber x = ReadPhoneNumber(a, home);
  const PhoneNumber y = ReadPhoneNumber(b, home);
  const auto compared = [&](const PhoneNumber& n, const PhoneNumber& other) {
    if (n.countryCode != 0) return n.national.size();
    Digits<kMaxNumberDigits> national;
    NationalNumberIn(n.national.view(), other.countryCode != 0 ? *RegionForCountryCode(other.countryCode) : home,
                     national);
    return national.size();
  };
  return std::min(compared(x, y), compared(y, x));
}

const Difference kDifferences[] = {
    {"\"00\" is an international prefix wherever the number was written, as phones read it: libphonenumber "
     "reads it so only for the regions that dial it, so from a US line \"00 44 ...\" names no country there",
     [](const std::string& a, const std::string& b, NumberMatch ours, NumberMatch) {
       const std::string x = DoubleZeroAsPlus(a);
       const std::string y = DoubleZeroAsPlus(b);
       return (x != a || y != b) && ours == LibraryMatch(x, y);
     }},
    {"A national number under 7 digits names nobody: libphonenumber matches any suffix, and equal short numbers",
     [](const std::string& a, const std::string& b, NumberMatch ours, NumberMatch) {
       return ours == NumberMatch::kNone && ShorterNational(a, b) < kShortestMatch;
     }},
    {"A global network's number (+800, +878) against one that names no country is no match: libphonenumber "
     "reads the second in no region and then compares an empty number, which ends every number",
     [](const std::string& a, const std::string& b, NumberMatch ours, NumberMatch) {
       const PhoneNumber x = ReadPhoneNumber(a, UnitedStates());
       const PhoneNumber y = ReadPhoneNumber(b, UnitedStates());
       const auto global = [](const PhoneNumber& n) {
         return n.countryCode != 0 && RegionForCountryCode(n.countryCode)->code[0] == '0';
       };
       return ours == NumberMatch::kNone && ((global(x) && y.countryCode == 0) || (global(y) && x.countryCode == 0));
     }},
    {"A number that ends a longer one is a short match only as a local number, of no length a whole national "
     "number of its country has: libphonenumber takes any end, so \"555 010 0100\" would name the owner of "
     "\"2 555 010 0100\"",
     [](const std::string& a, const std::string& b, NumberMatch ours, NumberMatch theirs) {
       return ours == NumberMatch::kNone && theirs == NumberMatch::kShortNationalNumber &&
              ShorterNational(a, b) >= kShortestMatch;
     }},
};

TEST(PhoneNumberDifferential, OurLevelsAgreeWithLibphonenumbersIsNumberMatchOrADifferenceSaysWhy) {
  const PhoneRegion& home = UnitedStates();
  const std::vector<std::vector<Written>> corpus = Corpus();
  ASSERT_GT(corpus.size(), 500u);

  std::vector<std::pair<Written, Written>> pairs;
  for (std::size_t n = 0; n < corpus.size(); ++n) {
    for (const Written& a : corpus[n]) {
      for (const Written& b : corpus[n]) pairs.emplace_back(a, b);
      // Another region's number, and the next number of the list.
      const std::vector<Written>& other = corpus[(n + 1) % corpus.size()];
      pairs.emplace_back(a, other[0]);
      pairs.emplace_back(a, other[2]);
    }
  }

  std::map<std::string, std::size_t> explained;
  std::size_t agreed = 0;
  std::vector<std::string> unexplained;
  for (const auto& [a, b] : pairs) {
    const NumberMatch ours = MatchNumbers(ReadPhoneNumber(a.text, home), ReadPhoneNumber(b.text, home), home);
    const NumberMatch theirs = LibraryMatch(a.text, b.text);
    if (ours == theirs) {
      ++agreed;
      continue;
    }
    const Difference* why = nullptr;
    for (const Difference& d : kDifferences) {
      if (d.applies(a.text, b.text, ours, theirs)) {
        why = &d;
        break;
      }
    }
    if (why != nullptr) {
      ++explained[why->why];
    } else if (unexplained.size() < 40) {
      unexplained.push_back("\"" + a.text + "\" (" + a.how + ") / \"" + b.text + "\" (" + b.how + "): ours " +
                            std::to_string(static_cast<int>(ours)) + ", libphonenumber " +
                            std::to_string(static_cast<int>(theirs)));
    }
  }
  std::string report;
  for (const std::string& line : unexplained) report += line + "\n";
  EXPECT_TRUE(unexplained.empty()) << report;
  std::printf("%zu pairs: %zu agree\n", pairs.size(), agreed);
  for (const auto& [why, count] : explained) std::printf("  %zu differ: %s\n", count, why.c_str());
}

}  // namespace
}  // namespace zentalo::phone
