#include "common/phone_link.h"


#include "common/phone/phone_number.h"
#include "common/tel_uri.h"

namespace zentalo {
namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool IsSeparator(char c) { return c == ' ' || c == '-' || c == '.' || c == '(' || c == ')'; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The number part: separators dropped, the leading "+" kept before the
// first digit (the dial turns it into what the home line needs), letters
// into digits. Letters count only after a digit, so that a
// name is no number. False when it is no telephone number.
bool ReadNumber(std::string_view text, bool allowPlus, std::string* out) {
  out->clear();
  bool plus = false;
  bool digit = false;
  for (const char c : text) {
    if (IsSeparator(c)) continue;
    if (c == '+' && allowPlus && !plus && out->empty()) {
      plus = true;
      continue;
    }
    if (c >= '0' && c <= '9') {
      if (plus && out->empty()) out->push_back('+');
      digit = true;
      out->push_back(c);
    } else if ((c == '*' || c == '#') && !plus) {
      out->push_back(c);
    } else if (digit && IsAsciiLetter(c)) {
      out->push_back(phone::KeypadDigitOf(c));
    } else {
      return false;
    }
  }
  return out->empty() ? !plus : digit;
}

// Every key the keypad presses: the digits and "*" and "#", not the pause.
std::size_t CountKeys(const std::string& number) {
  std::size_t keys = 0;
  for (const char c : number) keys += c != ',' && c != '+' ? 1 : 0;
  return keys;
}

PhoneLink Refused(LinkRefusal refusal) { return PhoneLink{std::string(), refusal}; }

}  // namespace

PhoneLink ReadPhoneLink(std::string_view link) {
  for (const char c : link) {
    if (IsControl(static_cast<unsigned char>(c))) return Refused(LinkRefusal::kControlCharacter);
  }
  TelUri uri;
  if (!SplitTelUri(link, uri)) return Refused(LinkRefusal::kNotANumber);
  const std::string& decoded = uri.decoded;
  for (const char c : decoded) {
    if (IsControl(static_cast<unsigned char>(c))) return Refused(LinkRefusal::kControlCharacter);
  }
  // Before the path's slashes: a quote tells of a link that meant to break
  // out of the shell's quotes, whatever follows it.
  if (decoded.find('"') != std::string::npos) return Refused(LinkRefusal::kNotANumber);
  // Checked on the decoded text: an encoded slash or colon is one too.
  if (decoded.find_first_of("/\\") != std::string::npos) return Refused(LinkRefusal::kPath);
  if (decoded.find(':') != std::string::npos) return Refused(LinkRefusal::kOtherScheme);

  const std::string_view numberPart = uri.number;
  bool blank = true;
  for (const char c : numberPart) blank = blank && IsSeparator(c);
  if (blank) return Refused(LinkRefusal::kEmpty);

  PhoneLink result;
  if (!ReadNumber(numberPart, true, &result.number) || result.number.empty()) {
    return Refused(LinkRefusal::kNotANumber);
  }
  // Parameters: ext=N is dialed after a pause; the rest (phone-context,
  // isub, ...) changes nothing on a keypad.
  for (const std::string& written : uri.extensions) {
    std::string extension;
    if (!ReadNumber(written, false, &extension)) return Refused(LinkRefusal::kNotANumber);
    if (!extension.empty()) result.number += "," + extension;
  }
  if (CountKeys(result.number) > kMaxLinkKeys) return Refused(LinkRefusal::kTooLong);
  return result;
}

std::string LinkRefusalMessage(LinkRefusal refusal) {
  const std::string lead = "Zentalo did not dial this link: ";
  switch (refusal) {
    case LinkRefusal::kNone:
      return std::string();
    case LinkRefusal::kEmpty:
      return lead + "it holds no telephone number.";
    case LinkRefusal::kControlCharacter:
      return lead + "it holds control characters.";
    case LinkRefusal::kPath:
      return lead + "it is a path or an address, not a telephone number.";
    case LinkRefusal::kOtherScheme:
      return lead + "it is not a tel: or callto: link.";
    case LinkRefusal::kNotANumber:
      return lead + "it is not a telephone number.";
    case LinkRefusal::kTooLong:
      return lead + "its number has more than " + std::to_string(kMaxLinkKeys) + " keys to press.";
  }
  return lead + "it is not a telephone number.";
}

}  // namespace zentalo
