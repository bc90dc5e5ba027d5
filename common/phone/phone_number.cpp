#include "common/phone/phone_number.h"

#include <algorithm>
#include <vector>

namespace zentalo::phone {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// What people write between the digits of a number.
bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == '-' || c == '.' || c == '(' || c == ')' || c == '/' || c == '[' ||
         c == ']';
}

bool EndsWithLabel(std::string_view text, std::size_t end, std::string_view label) {
  if (end < label.size()) return false;
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (Lower(text[end - label.size() + i]) != label[i]) return false;
  }
  return true;
}

bool HasDigit(std::string_view text) { return std::any_of(text.begin(), text.end(), IsDigit); }

// Cuts an extension off the end of `text`: a label ("extension", "extn",
// "ext", "anexo", "доб", "x", "#"), perhaps ":" or "." and blanks or hyphens, then digits
// and perhaps a closing "#". The label stands after a digit or a blank, so
// the "x" of "1-800-FAX-4567" is a letter of the number. `main` keeps what
// comes before the label.
bool CutExtension(std::string_view text, std::string_view& main, std::string_view& extension) {
  std::size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) --end;
  if (end > 0 && text[end - 1] == '#') --end;
  std::size_t first = end;
  while (first > 0 && IsDigit(text[first - 1])) --first;
  if (first == end || end - first > kMaxExtensionDigits) return false;
  std::size_t at = first;
  while (at > 0 && (IsBlank(text[at - 1]) || text[at - 1] == '-' || text[at - 1] == ',')) --at;
  if (at > 0 && (text[at - 1] == ':' || text[at - 1] == '.')) --at;
  // libphonenumber's labels of an extension, the plain ones.
  static constexpr std::string_view kLabels[] = {"extension", "extn", "ext", "anexo", "\xD0\xB4\xD0\xBE\xD0\xB1",
                                                 "x", "#"};
  for (const std::string_view label : kLabels) {
    if (!EndsWithLabel(text, at, label)) continue;
    const std::size_t labelStart = at - label.size();
    std::size_t before = labelStart;
    while (before > 0 && (IsBlank(text[before - 1]) || text[before - 1] == ',')) --before;
    if (before == 0 || !(IsDigit(text[before - 1]) || before < labelStart)) return false;
    main = text.substr(0, before);
    if (!HasDigit(main)) return false;
    extension = text.substr(first, end - first);
    return true;
  }
  return false;
}

// The value of an "ext=" parameter among ";" parameters, or empty.
std::string_view ExtensionParameter(std::string_view parameters) {
  while (!parameters.empty()) {
    const std::size_t semicolon = parameters.find(';');
    std::string_view parameter = parameters.substr(0, semicolon);
    parameters = semicolon == std::string_view::npos ? std::string_view() : parameters.substr(semicolon + 1);
    if (parameter.size() > 4 && EndsWithLabel(parameter, 4, "ext=")) return parameter.substr(4);
  }
  return std::string_view();
}

// Whether `digits` begins with the decimal text of `code`; its length if so.
std::size_t CodeLengthAtStart(std::string_view digits, unsigned code) {
  if (digits.empty() || code == 0) return 0;
  char text[6];
  std::size_t n = 0;
  do {
    text[n++] = static_cast<char>('0' + code % 10);
    code /= 10;
  } while (code != 0 && n < sizeof text);
  std::reverse(text, text + n);
  return digits.size() >= n && digits.compare(0, n, std::string_view(text, n)) == 0 ? n : 0;
}

// The country calling code at the start of `digits` (one to three digits,
// a code that some region has), its length in `length`; 0 for none.
unsigned CountryCodeAtStart(std::string_view digits, std::size_t& length) {
  unsigned code = 0;
  for (std::size_t n = 1; n <= 3 && n <= digits.size(); ++n) {
    code = code * 10 + static_cast<unsigned>(digits[n - 1] - '0');
    if (code == 0) return 0;
    if (RegionForCountryCode(code) != nullptr) {
      length = n;
      return code;
    }
  }
  return 0;
}

// Drops the region's trunk prefix (the longest it is written with). A
// number written nationally mostly has one: it goes unless the number had a
// possible length with it and has none without. After a country calling
// code it is rare ("+44 (0)20"): it goes only when the number had no
// possible length with it and has one without.
enum class Trunk { kLikely, kRare };
std::string_view WithoutNationalPrefix(std::string_view digits, const PhoneRegion& region, Trunk trunk) {
  std::string_view prefixes(region.trunkPrefixes);
  while (!prefixes.empty()) {
    const std::size_t bar = prefixes.find('|');
    const std::string_view prefix = prefixes.substr(0, bar);
    prefixes = bar == std::string_view::npos ? std::string_view() : prefixes.substr(bar + 1);
    if (digits.size() <= prefix.size() || digits.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string_view rest = digits.substr(prefix.size());
    const bool before = region.PossibleLength(digits.size());
    const bool after = region.PossibleLength(rest.size());
    if (trunk == Trunk::kLikely ? (before && !after) : (before || !after)) continue;
    return rest;
  }
  return digits;
}

// A number that begins with the region's country calling code, written
// without "+" ("1 (268) 460-1234" in the United States, "44 20 7946 0958"
// in Britain), when the rest is a better length than the whole: its
// national number in `out`.
bool CountryCodeWithoutPlus(std::string_view digits, const PhoneRegion& region, Digits<kMaxNumberDigits>& out) {
  const std::size_t codeLength = CodeLengthAtStart(digits, region.countryCode);
  if (codeLength == 0 || digits.size() <= codeLength) return false;
  const std::string_view national = WithoutNationalPrefix(digits.substr(codeLength), region, Trunk::kRare);
  if ((!region.PossibleLength(digits.size()) && region.PossibleLength(national.size())) ||
      region.TooLong(digits.size())) {
    out.assign(national);
    return true;
  }
  return false;
}

bool IsGlobalCode(unsigned countryCode) {
  const PhoneRegion* region = countryCode != 0 ? RegionForCountryCode(countryCode) : nullptr;
  return region != nullptr && region->code[0] == '0';
}

}  // namespace

bool PhoneRegion::TooLong(std::size_t digits) const {
  const std::uint32_t all = lengths;
  if (all == 0) return false;
  std::size_t longest = 31;
  while (longest > 0 && ((all >> longest) & 1u) == 0) --longest;
  return digits > longest;
}

char KeypadDigitOf(char letter) {
  static constexpr char kDigits[] = "22233344455566677778889999";
  if (letter >= 'a' && letter <= 'z') return kDigits[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return kDigits[letter - 'A'];
  return 0;
}

void NationalNumberIn(std::string_view digits, const PhoneRegion& region, Digits<kMaxNumberDigits>& out) {
  if (!CountryCodeWithoutPlus(digits, region, out)) out.assign(WithoutNationalPrefix(digits, region, Trunk::kLikely));
}

PhoneNumber ReadPhoneNumber(std::string_view text, const PhoneRegion& home) {
  PhoneNumber number;
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);

  // ";ext=" of a link or a vCard's tel: value; a "," begins what is dialed
  // after the call is answered, which is no part of the number.
  std::size_t cut = 0;
  while (cut < text.size() && text[cut] != ';' && text[cut] != ',') ++cut;
  std::string_view main = text.substr(0, cut);
  std::string_view extension;
  if (cut < text.size() && text[cut] == ';') extension = ExtensionParameter(text.substr(cut + 1));
  if (extension.empty() && !CutExtension(main, main, extension)) extension = std::string_view();
  for (const char c : extension) {
    if (IsDigit(c) && !number.extension.push_back(c)) return PhoneNumber();
  }

  Digits<kMaxNumberDigits>& digits = number.written;
  bool plus = false;
  for (std::size_t i = 0; i < main.size(); ++i) {
    const char c = main[i];
    if (IsDigit(c)) {
      if (!digits.push_back(c)) return PhoneNumber();
    } else if (c == '+' && !plus && digits.empty()) {
      plus = true;
    } else if (IsLetter(c) && !digits.empty()) {
      if (!digits.push_back(KeypadDigitOf(c))) return PhoneNumber();
    } else if (c == '\xC2' && i + 1 < main.size() && main[i + 1] == '\xA0') {
      ++i;  // a no-break space (UTF-8) between digits, as phones write them
    } else if (!IsSeparator(c)) {
      // Anything else, "*" and "#" of service codes among it, is no part
      // of a number.
      return PhoneNumber();
    }
  }
  if (digits.empty()) return PhoneNumber();

  // Which country the text names: "+", "00", or the home line's own
  // international prefix ("011").
  std::string_view afterPrefix;
  bool international = plus;
  if (plus) {
    afterPrefix = digits.view();
  } else if (digits.size() > 2 && digits.view()[0] == '0' && digits.view()[1] == '0') {
    afterPrefix = digits.view().substr(2);
    international = true;
  } else if (const std::string_view idd(home.internationalPrefix);
             !idd.empty() && digits.view()[0] == idd[0] && digits.view().compare(0, idd.size(), idd) == 0) {
    afterPrefix = digits.view().substr(idd.size());
    international = true;
  }
  if (international) {
    std::size_t codeLength = 0;
    const unsigned code = CountryCodeAtStart(afterPrefix, codeLength);
    if (code != 0 && afterPrefix.size() >= codeLength + 2) {
      number.countryCode = static_cast<std::uint16_t>(code);
      number.national.assign(
          WithoutNationalPrefix(afterPrefix.substr(codeLength), *RegionForCountryCode(code), Trunk::kRare));
      number.ok = true;
      return number;
    }
    // "+" before no country calling code is no number; "00" or "011"
    // before none is a number written some other way.
    if (plus) return PhoneNumber();
  }
  if (CountryCodeWithoutPlus(digits.view(), home, number.national)) {
    number.countryCode = home.countryCode;
  } else {
    number.national = digits;
  }
  number.ok = true;
  return number;
}

NumberMatch MatchNumbers(const PhoneNumber& a, const PhoneNumber& b, const PhoneRegion& home) {
  if (!a.ok || !b.ok) return NumberMatch::kNone;
  if (!a.extension.empty() && !b.extension.empty() && a.extension.view() != b.extension.view()) {
    return NumberMatch::kNone;
  }
  Digits<kMaxNumberDigits> first;
  Digits<kMaxNumberDigits> second;
  NumberMatch best = NumberMatch::kNationalNumber;
  // The country whose numbers the two are compared as.
  const PhoneRegion* region = &home;
  if (a.countryCode != 0 && b.countryCode != 0) {
    if (a.countryCode != b.countryCode) return NumberMatch::kNone;
    first = a.national;
    second = b.national;
    best = NumberMatch::kExact;
    region = RegionForCountryCode(a.countryCode);
  } else if (IsGlobalCode(a.countryCode) || IsGlobalCode(b.countryCode)) {
    // A global network's number (+800, +882) is no national number of any
    // country: a number that names no country is none of them.
    return NumberMatch::kNone;
  } else if (a.countryCode != 0) {
    region = RegionForCountryCode(a.countryCode);
    first = a.national;
    NationalNumberIn(b.national.view(), *region, second);
  } else if (b.countryCode != 0) {
    region = RegionForCountryCode(b.countryCode);
    NationalNumberIn(a.national.view(), *region, first);
    second = b.national;
  } else {
    NationalNumberIn(a.national.view(), home, first);
    NationalNumberIn(b.national.view(), home, second);
  }
  std::string_view x = first.view();
  std::string_view y = second.view();
  if (x.size() > y.size()) std::swap(x, y);
  if (x.size() < kShortestMatch) return NumberMatch::kNone;
  if (x == y) return a.extension.view() == b.extension.view() ? best : NumberMatch::kShortNationalNumber;
  // A local number (dialed without its area code: of no length a whole
  // national number of the country has) that ends the other.
  if (!region->PossibleLength(x.size()) && y.compare(y.size() - x.size(), x.size(), x) == 0) {
    return NumberMatch::kShortNationalNumber;
  }
  return NumberMatch::kNone;
}

std::uint32_t MatchKeyOf(const PhoneNumber& number) {
  if (!number.ok || number.national.size() < kShortestMatch) return kNoMatchKey;
  const std::string_view digits = number.national.view();
  std::uint32_t key = 0;
  for (std::size_t i = digits.size() - kShortestMatch; i < digits.size(); ++i) {
    key = key * 10 + static_cast<std::uint32_t>(digits[i] - '0');
  }
  return key;
}

const PhoneRegion* RegionByCode(std::string_view code) {
  if (code.size() < 2 || code.size() > 3) return nullptr;
  for (std::size_t i = 0; i < kPhoneRegionCount; ++i) {
    const std::string_view candidate(kPhoneRegions[i].code);
    if (candidate.size() != code.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < code.size() && same; ++k) same = Lower(candidate[k]) == Lower(code[k]);
    if (same) return &kPhoneRegions[i];
  }
  return nullptr;
}

const PhoneRegion* RegionForCountryCode(unsigned countryCode) {
  // Every number read asks: a table by code answers at once.
  static const std::vector<const PhoneRegion*> byCode = [] {
    std::vector<const PhoneRegion*> table(1000, nullptr);
    for (std::size_t i = 0; i < kCountryCodeCount; ++i) {
      const PhoneRegion& region = kPhoneRegions[kMainRegionByCode[i]];
      if (region.countryCode < table.size()) table[region.countryCode] = &region;
    }
    return table;
  }();
  // Country calling codes have at most three digits.
  return countryCode < byCode.size() ? byCode[countryCode] : nullptr;
}

const PhoneRegion& HomeRegionFor(std::string_view code) {
  const PhoneRegion* region = RegionByCode(code);
  return region != nullptr && region->code[0] != '0' ? *region : UnitedStates();
}

const PhoneRegion& UnitedStates() {
  static const PhoneRegion* const us = RegionByCode("US");
  return *us;
}

}  // namespace zentalo::phone
