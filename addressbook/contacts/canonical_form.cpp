#include "addressbook/contacts/canonical_form.h"

#include <algorithm>
#include <vector>

#include "addressbook/contacts/canonical_form_table.h"
#include "common/utf8.h"

namespace zentalo::addressbook {
namespace {

using namespace canonical_table;

// Hangul syllables decompose by Unicode's formula, not by the table.
constexpr char32_t kHangulFirst = 0xAC00;
constexpr char32_t kHangulLast = 0xD7A3;
constexpr char32_t kLeadFirst = 0x1100, kVowelFirst = 0x1161, kTrailFirst = 0x11A7;
constexpr char32_t kVowels = 21, kTrails = 28;

int CombiningClass(char32_t c) {
  const CombiningRange* end = kCombiningRanges + kCombiningRangeCount;
  const CombiningRange* at =
      std::upper_bound(kCombiningRanges, end, c, [](char32_t code, const CombiningRange& r) { return code < r.first; });
  if (at == kCombiningRanges) return 0;
  --at;
  return c <= at->last ? at->combiningClass : 0;
}

// One piece of decoded text: a character, or a byte that is no UTF-8.
struct Piece {
  char32_t code;
  bool byte;  // `code` is a raw byte to copy
};

// The table's decomposition of `c`, or nullptr (Hangul syllables are not there).
const Decomposition* TableDecomposition(char32_t c) {
  const Decomposition* end = kDecompositions + kDecompositionCount;
  const Decomposition* at =
      std::lower_bound(kDecompositions, end, c, [](const Decomposition& d, char32_t code) { return d.code < code; });
  return at != end && at->code == c ? at : nullptr;
}

bool HasDecomposition(char32_t c) {
  return (c >= kHangulFirst && c <= kHangulLast) || TableDecomposition(c) != nullptr;
}

// Whether the text is in canonical form already: no character that
// decomposes, no mark before one of a lower class. Most names are.
bool AlreadyCanonical(std::string_view text) {
  int previousClass = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      previousClass = 0;
      ++i;
      continue;
    }
    char32_t code = 0;
    std::size_t invalid = 0;
    const std::size_t length = zentalo::Utf8Sequence(text.substr(i), code, invalid);
    if (length == 0) {
      previousClass = 0;
      i += invalid;
      continue;
    }
    if (HasDecomposition(code)) return false;
    const int combiningClass = CombiningClass(code);
    if (combiningClass != 0 && previousClass > combiningClass) return false;
    previousClass = combiningClass;
    i += length;
  }
  return true;
}

void Decompose(char32_t c, std::vector<Piece>& out) {
  if (c >= kHangulFirst && c <= kHangulLast) {
    const char32_t index = c - kHangulFirst;
    out.push_back({kLeadFirst + index / (kVowels * kTrails), false});
    out.push_back({kVowelFirst + (index % (kVowels * kTrails)) / kTrails, false});
    if (index % kTrails != 0) out.push_back({kTrailFirst + index % kTrails, false});
    return;
  }
  const Decomposition* at = TableDecomposition(c);
  if (at == nullptr) {
    out.push_back({c, false});
    return;
  }
  for (std::size_t i = 0; i < at->length; ++i) out.push_back({kDecomposed[at->at + i], false});
}

}  // namespace

std::string_view CanonicalForm(std::string_view text, std::string& storage) {
  if (zentalo::IsAscii(text) || AlreadyCanonical(text)) return text;
  std::vector<Piece> pieces;
  pieces.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t code = 0;
    std::size_t invalid = 0;
    const std::size_t length = zentalo::Utf8Sequence(text.substr(i), code, invalid);
    if (length == 0) {
      for (std::size_t k = 0; k < invalid; ++k) pieces.push_back({static_cast<unsigned char>(text[i + k]), true});
      i += invalid;
      continue;
    }
    Decompose(code, pieces);
    i += length;
  }
  // Canonical order: within a run of marks, by combining class, keeping
  // the order of marks of one class.
  for (std::size_t i = 0; i < pieces.size();) {
    if (pieces[i].byte || CombiningClass(pieces[i].code) == 0) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < pieces.size() && !pieces[end].byte && CombiningClass(pieces[end].code) != 0) ++end;
    std::stable_sort(pieces.begin() + static_cast<std::ptrdiff_t>(i), pieces.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const Piece& a, const Piece& b) { return CombiningClass(a.code) < CombiningClass(b.code); });
    i = end;
  }
  storage.clear();
  for (const Piece& piece : pieces) {
    if (piece.byte) {
      storage.push_back(static_cast<char>(piece.code));
    } else {
      zentalo::AppendCodePoint(piece.code, storage);
    }
  }
  return storage;
}

}  // namespace zentalo::addressbook
