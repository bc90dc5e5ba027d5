#include "common/phone/dial_keys.h"

#include "common/phone/phone_number.h"

namespace zentalo::phone {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The keys of a text read as no number: digits, "*", "#" and pauses.
void AppendPlainKeys(std::string_view text, std::string& keys) {
  for (const char c : text) {
    if (IsDigit(c) || c == '*' || c == '#' || c == kPauseKey) keys.push_back(c);
  }
}

}  // namespace

std::string DialKeys(std::string_view text, const PhoneRegion& home) {
  std::string keys;
  std::size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t' || text[start] == '(')) ++start;
  if (start < text.size() && (text[start] == '*' || text[start] == '#')) {
    AppendPlainKeys(text, keys);
    return keys;
  }
  const std::size_t comma = text.find(kPauseKey);
  const std::string_view number = text.substr(0, comma);
  const PhoneNumber read = ReadPhoneNumber(number, home);
  const bool plus = number.find('+') != std::string_view::npos;
  const std::string_view idd(home.internationalPrefix);
  if (!read.ok) {
    // "+" before a code no region has yet: abroad all the same.
    const bool digits = number.find_first_of("0123456789") != std::string_view::npos;
    if (plus && digits && number.find_first_of("*#") == std::string_view::npos) keys.append(idd.empty() ? "00" : idd);
    AppendPlainKeys(text, keys);
    return keys;
  }
  if (plus && read.countryCode == home.countryCode) {
    keys.append(home.nationalPrefix);
    keys.append(read.national.view());
  } else if (plus) {
    keys.append(idd.empty() ? std::string_view("00") : idd);
    keys.append(std::to_string(read.countryCode));
    keys.append(read.national.view());
  } else {
    keys.append(read.written.view());
  }
  if (!read.extension.empty()) {
    keys.push_back(kPauseKey);
    keys.append(read.extension.view());
  }
  if (comma != std::string_view::npos) AppendPlainKeys(text.substr(comma), keys);
  return keys;
}

}  // namespace zentalo::phone
