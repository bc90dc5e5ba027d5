#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Zentalo's own: reading a telephone link (tel:, callto:, callto://) or a
// bare number handed to the companion by the shell, into the digits the
// keypad presses. The text comes from any web page, mail or program, so it
// is read as data only: nothing in it is ever run or opened, and anything
// that is not plainly a telephone number is refused with a reason.
namespace zentalo {

// More keys than this to press (digits, "*" and "#", the number and its
// extension together) is no telephone number.
inline constexpr std::size_t kMaxLinkKeys = 80;

// Why a link was refused; kNone when it was read.
enum class LinkRefusal {
  kNone,
  kEmpty,            // no number at all
  kControlCharacter, // a control character, raw or percent-encoded
  kPath,             // a file path or an address with slashes
  kOtherScheme,      // javascript:, http: and every scheme but tel:/callto:
  kNotANumber,       // anything else that is no telephone number (a quote, too)
  kTooLong,          // over kMaxLinkKeys keys
};

struct PhoneLink {
  // What DIAL carries: digits, "*" and "#", perhaps a leading "+" (the
  // dial presses the home line's prefixes for it), and for an extension a
  // comma (a pause) followed by its digits.
  std::string number;
  LinkRefusal refusal = LinkRefusal::kNone;
  bool ok() const { return refusal == LinkRefusal::kNone; }
};

// The rules, in order: the scheme (tel:, callto: or callto://, any case;
// none for a bare number) goes; "%XX" is decoded once; the text is cut into
// the number and ";" parameters, of which only ext=N counts (dialed after a
// pause); blanks, "-", ".", "(" and ")" are dropped; a leading "+" stays,
// for the dial to read against the home line (phone::DialKeys); letters
// become their keypad digits (1-800-FLOWERS). The number must begin with a
// digit (after its "+"), so a name such as callto:john.smith is refused.
PhoneLink ReadPhoneLink(std::string_view link);

// The sentence the message box shows for a refused link.
std::string LinkRefusalMessage(LinkRefusal refusal);

}  // namespace zentalo
