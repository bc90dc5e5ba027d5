#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/phone/phone_regions.h"

// A telephone number as the phone network sees it: which country, which
// national number, which extension, read from the text a person or a phone
// wrote, against the home line's country. Reading allocates nothing, so the
// caller lookup can read every stored number of a large book quickly.
namespace zentalo::phone {

// Digits kept in place: a national number and an extension each have a
// bound, and a text with more digits is no telephone number.
template <std::size_t N>
class Digits {
 public:
  static constexpr std::size_t kCapacity = N;
  std::string_view view() const { return std::string_view(digits_, size_); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // False (and nothing kept) when the digits are full.
  bool push_back(char digit) {
    if (size_ == N) return false;
    digits_[size_++] = digit;
    return true;
  }
  void assign(std::string_view digits) {
    size_ = digits.size() < N ? digits.size() : N;
    for (std::size_t i = 0; i < size_; ++i) digits_[i] = digits[i];
  }

 private:
  char digits_[N];  // only the first size_ are meaningful
  std::size_t size_ = 0;
};

// More digits than this in the number itself (beyond its extension) is no
// telephone number: the longest national number anywhere has 17.
inline constexpr std::size_t kMaxNumberDigits = 24;
inline constexpr std::size_t kMaxExtensionDigits = 20;

struct PhoneNumber {
  // False for a text that is no telephone number: no digits, too many, a
  // letter before the first digit, a "+" with no known country calling
  // code, a service code ("*72", "#31#"), characters no number holds.
  bool ok = false;
  // The country calling code the text names, by "+", by "00" or by the
  // home line's international prefix ("011" in the United States); 0 when
  // it names none (a national or local number, "(555) 010-0100").
  std::uint16_t countryCode = 0;
  // With a country: the national significant number, its trunk prefix gone
  // ("+44 (0)20 7946 0958": 2079460958). Without: every digit as written.
  // Letters are their keypad digits (ITU E.161: ABC 2 ... WXYZ 9).
  Digits<kMaxNumberDigits> national;
  // Every digit of the number as written, its prefixes too, letters as
  // their digits, its extension aside ("011 44 20 7946 0958": 011442079460958).
  Digits<kMaxNumberDigits> written;
  // "x123", "ext. 123", "#123", "123#" at the end, ";ext=123".
  Digits<kMaxExtensionDigits> extension;
};

// Reads `text` against the home line's region.
PhoneNumber ReadPhoneNumber(std::string_view text, const PhoneRegion& home);

// The national significant number of a number that names no country, read
// as a number of `region`: a leading country calling code of the region
// written without "+" goes when the rest is a better length, and the trunk
// prefix goes ("1-555-010-0100" in the United States: 5550100100). Appends
// to `out`, which it empties first.
void NationalNumberIn(std::string_view digits, const PhoneRegion& region, Digits<kMaxNumberDigits>& out);

// How well two numbers agree, as libphonenumber's levels: the same country
// and national number and extension; the same national number where one
// side (or both) names no country, read in the other's country or the
// home line's; a local number (7 digits or more, but of no length a whole
// national number of the country has) the end of the other's, or the same
// number with an extension on one side only; none.
// A national number under 7 digits matches nothing, nor do two numbers of
// different countries or with different extensions.
enum class NumberMatch { kNone = 0, kShortNationalNumber = 1, kNationalNumber = 2, kExact = 3 };
inline constexpr std::size_t kShortestMatch = 7;
NumberMatch MatchNumbers(const PhoneNumber& a, const PhoneNumber& b, const PhoneRegion& home);

// The last kShortestMatch digits of the number itself as one value (its
// extension aside), or kNoMatchKey for a number that can match nothing.
// Two numbers that match at any level have the same key: an index of keys
// finds every candidate.
inline constexpr std::uint32_t kNoMatchKey = 0xFFFFFFFFu;
std::uint32_t MatchKeyOf(const PhoneNumber& number);

// The keypad digit of an ASCII letter (ITU E.161), or 0 for no letter.
char KeypadDigitOf(char letter);

}  // namespace zentalo::phone
