// Fuzz target: a card's text as a server's address-data gives it, any
// bytes. What CardFromAddressData promises: every line end CR LF, as many
// line ends as the text had, and nothing else changed but one blank before
// each line end where every line end had one; whether it is a vCard stays
// as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "addressbook/sync/address_data.h"

using namespace zentalo::addressbook::sync;

namespace {

// The count of `text`'s line ends (CR LF, LF, CR); `joined` gets the text
// with each line end as one LF, `lastOfEach` the byte before each.
std::size_t LineEnds(std::string_view text, std::string& joined, std::string& lastOfEach) {
  std::size_t ends = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') {
      joined += text[i];
      continue;
    }
    lastOfEach += i > 0 ? text[i - 1] : '\0';
    joined += '\n';
    ++ends;
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return ends;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string card = CardFromAddressData(text);
  for (std::size_t i = 0; i < card.size(); ++i) {
    if (card[i] == '\r' && (i + 1 == card.size() || card[i + 1] != '\n')) std::abort();
    if (card[i] == '\n' && (i == 0 || card[i - 1] != '\r')) std::abort();
  }
  std::string before;
  std::string beforeLast;
  std::string after;
  std::string afterLast;
  const std::size_t ends = LineEnds(text, before, beforeLast);
  if (LineEnds(card, after, afterLast) != ends) std::abort();
  const bool blankForCr = ends > 0 && beforeLast.find_first_not_of(' ') == std::string::npos;
  if (blankForCr) {
    // Each line one blank shorter at its end, nothing else.
    std::string dropped;
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (i + 1 < before.size() && before[i] == ' ' && before[i + 1] == '\n') continue;
      dropped += before[i];
    }
    if (dropped != after) std::abort();
  } else if (before != after) {
    std::abort();
  }
  if (IsVcard(text) != IsVcard(card)) std::abort();
  return 0;
}
