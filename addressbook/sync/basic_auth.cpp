/*
 * Builds the HTTP Basic credential by joining user and password with a colon and encoding the
 * bytes as base64, then zeroes the joined plain text through WipeText before returning.
 */
#include "addressbook/sync/basic_auth.h"

namespace zentalo::addressbook::sync {

std::string BasicAuthorization(std::string_view user, std::string_view password) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string plain;
  // Reserving the full length keeps the buffer from moving during the appends, which would leave a
  // copy WipeText cannot reach.
  plain.reserve(user.size() + 1 + password.size());
  plain.append(user).append(1, ':').append(password);
  std::string out = "Basic ";
  out.reserve(out.size() + (plain.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < plain.size(); i += 3) {
    // The casts keep bytes above 127 from being sign-extended into their neighbours.
    const unsigned v = static_cast<unsigned char>(plain[i]) << 16 | static_cast<unsigned char>(plain[i + 1]) << 8 |
                       static_cast<unsigned char>(plain[i + 2]);
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += kAlphabet[v >> 6 & 63];
    out += kAlphabet[v & 63];
  }
  const std::size_t left = plain.size() - i;
  if (left > 0) {
    // One byte left gives two digits and "==", two give three and "=": "a:" becomes "YTo=".
    unsigned v = static_cast<unsigned char>(plain[i]) << 16;
    if (left == 2) v |= static_cast<unsigned char>(plain[i + 1]) << 8;
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += left == 2 ? kAlphabet[v >> 6 & 63] : '=';
    out += '=';
  }
  WipeText(plain);
  return out;
}

void WipeText(std::string& text) {
  // Through a volatile pointer, so that the stores are not dropped as dead.
  volatile char* p = text.data();
  for (std::size_t i = 0; i < text.size(); ++i) p[i] = 0;
  text.clear();
}

}  // namespace zentalo::addressbook::sync
