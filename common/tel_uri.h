#pragma once

#include <string>
#include <string_view>
#include <vector>

// A telephone link (tel:, callto:, callto://) or a bare number taken apart,
// before anyone decides what it dials or how it is kept: the companion's
// link reader and the vCard import both read tel: values this way.
namespace zentalo {

struct TelUri {
  // Everything after the scheme, "%XX" decoded once.
  std::string decoded;
  // The number: `decoded` up to its first ";", as written.
  std::string number;
  // The value of every ext= parameter (any case), in order, as written;
  // the other parameters (phone-context, isub, ...) are not kept.
  std::vector<std::string> extensions;
};

// True when `text` begins with tel:, callto: or callto:// in any case.
bool HasTelScheme(std::string_view text);

// Takes `link` apart: its scheme, if any, goes; the rest is decoded and cut
// at ";" into the number and the parameters. False for a "%" without two
// hexadecimal digits after it.
bool SplitTelUri(std::string_view link, TelUri& parts);

}  // namespace zentalo
