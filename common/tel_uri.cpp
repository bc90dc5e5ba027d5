#include "common/tel_uri.h"

#include <cctype>

#include "common/hex_digit.h"

namespace zentalo {
namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

// Decodes "%XX" once; false for a "%" without two hexadecimal digits.
bool PercentDecode(std::string_view text, std::string* out) {
  out->clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out->push_back(text[i]);
      continue;
    }
    const int high = i + 1 < text.size() ? HexDigitValue(text[i + 1]) : -1;
    const int low = i + 2 < text.size() ? HexDigitValue(text[i + 2]) : -1;
    if (high < 0 || low < 0) return false;
    out->push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return true;
}

// The length of the scheme `text` begins with; 0 for none.
std::size_t SchemeLength(std::string_view text) {
  if (StartsWithIgnoringCase(text, "tel:")) return 4;
  if (StartsWithIgnoringCase(text, "callto://")) return 9;
  if (StartsWithIgnoringCase(text, "callto:")) return 7;
  return 0;
}

}  // namespace

bool HasTelScheme(std::string_view text) { return SchemeLength(text) != 0; }

bool SplitTelUri(std::string_view link, TelUri& parts) {
  parts.number.clear();
  parts.extensions.clear();
  if (!PercentDecode(link.substr(SchemeLength(link)), &parts.decoded)) return false;
  const std::string_view whole(parts.decoded);
  const std::size_t semicolon = whole.find(';');
  parts.number = std::string(whole.substr(0, semicolon));
  std::size_t at = semicolon;
  while (at != std::string_view::npos) {
    const std::size_t next = whole.find(';', at + 1);
    const std::string_view parameter = whole.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
    if (StartsWithIgnoringCase(parameter, "ext=")) parts.extensions.emplace_back(parameter.substr(4));
    at = next;
  }
  return true;
}

}  // namespace zentalo
