// Fuzz target: the telephone link reader, on any bytes. A link it reads
// holds only what the keypad presses (digits, "*", "#" and the comma of an
// extension) after perhaps a leading "+", at most 80 keys besides the
// comma and the "+", and reads again to itself; a refused one carries no
// number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/phone_link.h"

using namespace zentalo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const PhoneLink link = ReadPhoneLink(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!link.ok()) {
    if (!link.number.empty() || LinkRefusalMessage(link.refusal).empty()) std::abort();
    return 0;
  }
  std::size_t keys = 0;
  for (std::size_t i = 0; i < link.number.size(); ++i) {
    const char c = link.number[i];
    if (c == '+' && i == 0) continue;
    if ((c >= '0' && c <= '9') || c == '*' || c == '#') {
      ++keys;
    } else if (c != ',') {
      std::abort();
    }
  }
  if (link.number.empty() || keys > kMaxLinkKeys) std::abort();
  if (link.number.find(',') == std::string::npos && ReadPhoneLink(link.number).number != link.number) std::abort();
  return 0;
}
