#include "addressbook/sync/address_data.h"

namespace zentalo::addressbook::sync {
namespace {

// The length of the line end at `at` (2 for CR LF), 0 when none is there.
std::size_t LineEndAt(std::string_view text, std::size_t at) {
  if (text[at] == '\n') return 1;
  if (text[at] != '\r') return 0;
  return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

// Every line end follows a blank, and there is at least one.
bool EveryLineEndFollowsABlank(std::string_view text) {
  bool any = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t end = LineEndAt(text, i);
    if (end == 0) {
      ++i;
      continue;
    }
    if (i == 0 || text[i - 1] != ' ') return false;
    any = true;
    i += end;
  }
  return any;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameLetters(std::string_view text, std::string_view lowerWord) {
  if (text.size() != lowerWord.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (Lower(text[i]) != lowerWord[i]) return false;
  }
  return true;
}

}  // namespace

std::string CardFromAddressData(std::string_view text) {
  const bool blankForCr = EveryLineEndFollowsABlank(text);
  std::string card;
  card.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t end = LineEndAt(text, i);
    if (end == 0) {
      card += text[i++];
      continue;
    }
    if (blankForCr) card.pop_back();  // the blank the rule above found
    card += "\r\n";
    i += end;
  }
  return card;
}

bool IsVcard(std::string_view text) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return false;
  text.remove_prefix(first);
  constexpr std::string_view kBegin = "begin:vcard";
  constexpr std::string_view kEnd = "end:vcard";
  if (!SameLetters(text.substr(0, kBegin.size()), kBegin)) return false;
  // From the back, where a card's end is.
  for (std::size_t at = text.size(); at >= kBegin.size() + kEnd.size(); --at) {
    if (SameLetters(text.substr(at - kEnd.size(), kEnd.size()), kEnd)) return true;
  }
  return false;
}

}  // namespace zentalo::addressbook::sync
