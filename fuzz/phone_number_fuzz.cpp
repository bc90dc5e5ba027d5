// Fuzz target: the number model, on any bytes. The first byte picks the
// home line's country, the rest is two numbers split at the first NUL.
// Every number read holds digits only, within their bounds; a match is the
// same both ways and between numbers of one match key, so the caller
// index finds every match; what a number dials is keys and pauses only.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/phone/dial_keys.h"
#include "common/phone/phone_number.h"

using namespace zentalo::phone;

namespace {

void CheckDigits(std::string_view digits) {
  for (const char c : digits) {
    if (c < '0' || c > '9') std::abort();
  }
}

void CheckRead(const PhoneNumber& number) {
  if (!number.ok) return;
  if (number.national.empty() || number.written.empty()) std::abort();
  CheckDigits(number.national.view());
  CheckDigits(number.written.view());
  CheckDigits(number.extension.view());
  if (number.countryCode != 0 && RegionForCountryCode(number.countryCode) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const PhoneRegion& home = HomeRegionFor(kPhoneRegions[data[0] % kPhoneRegionCount].code);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t nul = text.find('\0');
  const std::string_view first = text.substr(0, nul);
  const std::string_view second = nul == std::string_view::npos ? first : text.substr(nul + 1);

  const PhoneNumber a = ReadPhoneNumber(first, home);
  const PhoneNumber b = ReadPhoneNumber(second, home);
  CheckRead(a);
  CheckRead(b);
  const NumberMatch level = MatchNumbers(a, b, home);
  if (MatchNumbers(b, a, home) != level) std::abort();
  if (level != NumberMatch::kNone && (MatchKeyOf(a) == kNoMatchKey || MatchKeyOf(a) != MatchKeyOf(b))) std::abort();
  for (const char c : DialKeys(first, home)) {
    if (!((c >= '0' && c <= '9') || c == '*' || c == '#' || c == kPauseKey)) std::abort();
  }
  return 0;
}
