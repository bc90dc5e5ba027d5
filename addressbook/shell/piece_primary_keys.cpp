#include "addressbook/shell/piece_primary_keys.h"

#include <cstring>

#include "addressbook/shell/collated_order.h"

namespace zentalo::addressbook {

namespace {

constexpr char32_t kNotACharacter = 0xFFFFFFFFu;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The character whose UTF-8 begins at `at`; kNotACharacter when the bytes
// there are not one.
char32_t CharacterAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return lead;
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return kNotACharacter;
  char32_t c = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto byte = static_cast<unsigned char>(text[at + k]);
    if (!IsContinuation(byte)) return kNotACharacter;
    c = c << 6 | (byte & 0x3F);
  }
  return c;
}

// The character that ends at byte `end` (exclusive).
char32_t CharacterBefore(std::string_view text, std::size_t end) {
  std::size_t at = end - 1;
  while (at > 0 && end - at < 4 && IsContinuation(static_cast<unsigned char>(text[at]))) --at;
  const char32_t c = CharacterAt(text, at);
  if (c == kNotACharacter) return c;
  const std::size_t length = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  return at + length == end ? c : kNotACharacter;
}

// A character that is weighed on its own, whatever stands beside it.
bool WeighsAlone(char32_t c) {
  struct Range {
    char32_t first;
    char32_t last;
  };
  static constexpr Range kAlone[] = {
      {0x00C0, 0x024F},  // Latin letters of Latin-1 and Extended-A and -B
      {0x0386, 0x03FF},  // Greek
      {0x0400, 0x0482},  // Cyrillic, before its combining marks
      {0x048A, 0x052F},
      {0x05D0, 0x05EA},  // Hebrew letters
      {0x0620, 0x064A},  // Arabic letters
      {0x1E00, 0x1EFF},  // Latin Extended Additional: Vietnamese
      {0x3041, 0x3096},  // hiragana
      {0x30A1, 0x30FA},  // katakana
      {0x3400, 0x4DBF},  // Chinese characters
      {0x4E00, 0x9FFF},
      {0xAC00, 0xD7A3},  // Hangul syllables
  };
  if (c < 0x80) return true;
  for (const Range& range : kAlone) {
    if (c >= range.first && c <= range.last) return true;
  }
  return false;
}

std::uint64_t HashOf(std::string_view text) {
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
  return hash ^ hash >> 29;
}

}  // namespace

bool PartsPrimaryKey(std::string_view text, std::size_t blank) {
  const bool before = blank == 0 || static_cast<unsigned char>(text[blank - 1]) < 0x80 ||
                      WeighsAlone(CharacterBefore(text, blank));
  const bool after = blank + 1 >= text.size() || static_cast<unsigned char>(text[blank + 1]) < 0x80 ||
                     WeighsAlone(CharacterAt(text, blank + 1));
  return before && after;
}

void PiecePrimaryKeys::Append(std::string_view text, const BytePrimaryWeights& table, const SortKeySource& keys,
                              UninitializedVector<char>& key) {
  // ASCII, most of every entry, is written a byte's whole room of weights
  // at a time into room grown once for the text: half a million entries'
  // keys are written at each rebuild.
  const std::size_t perByte = BytePrimaryWeights::kMaxWeightsPerByte;
  const auto appendTable = [&](std::string_view piece) {
    std::size_t end = key.size();
    key.resize(end + piece.size() * perByte);
    for (const char c : piece) {
      const auto byte = static_cast<unsigned char>(c);
      std::memcpy(key.data() + end, table.WeightRoomOf(byte), perByte);
      end += table.CountOf(byte);
    }
    key.resize(end);
  };
  const auto appendPiece = [&](std::string_view piece) {
    if (BytePrimaryWeights::Covers(piece)) {
      appendTable(piece);
    } else {
      const std::string_view made = KeyOf(piece, keys);
      key.insert(key.end(), made.begin(), made.end());
    }
  };
  // Runs of ASCII go to the table whole; a blank parts them from a piece
  // beyond ASCII only where PartsPrimaryKey says so.
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (static_cast<unsigned char>(text[at]) < 0x80) continue;
    // A piece beyond ASCII: from the parting blank before it to the one after.
    std::size_t first = at;
    while (first > start && !(text[first - 1] == ' ' && PartsPrimaryKey(text, first - 1))) --first;
    std::size_t last = at;
    while (last < text.size() && !(text[last] == ' ' && PartsPrimaryKey(text, last))) ++last;
    appendTable(text.substr(start, first - start));
    appendPiece(text.substr(first, last - first));
    start = last;
    at = last;
  }
  appendTable(text.substr(start));
}

std::string_view PiecePrimaryKeys::KeyOf(std::string_view piece, const SortKeySource& keys) {
  // 1 + the index of a recent piece, 0 for none.
  for (const std::uint32_t recent : recent_) {
    if (recent == 0) continue;
    Piece& known = pieces_[recent - 1];
    if (known.textSize == piece.size() && SameBytes(std::string_view(bytes_).substr(known.textAt, known.textSize), piece)) {
      if (known.round != round_) {
        known.round = round_;
        ++usedThisRound_;
      }
      return std::string_view(bytes_).substr(known.keyAt, known.keySize);
    }
  }
  if (slots_.empty()) slots_.assign(1024, 0);
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = HashOf(piece) & mask;
  for (; slots_[slot] != 0; slot = (slot + 1) & mask) {
    Piece& known = pieces_[slots_[slot] - 1];
    if (SameBytes(std::string_view(bytes_).substr(known.textAt, known.textSize), piece)) {
      if (known.round != round_) {
        known.round = round_;
        ++usedThisRound_;
      }
      Remember(slots_[slot]);
      return std::string_view(bytes_).substr(known.keyAt, known.keySize);
    }
  }
  made_.clear();
  keys.AppendSortKey(piece, made_);
  const std::size_t primary = std::min(made_.size(), made_.find(kLevelSeparator));
  if (piece.size() > 0xFFFF || primary > 0xFFFF) {
    // Too long to keep; made again when asked again.
    made_.resize(primary);
    return made_;
  }
  const Piece added{static_cast<std::uint32_t>(bytes_.size()), static_cast<std::uint32_t>(bytes_.size() + piece.size()),
                    static_cast<std::uint16_t>(piece.size()), static_cast<std::uint16_t>(primary), round_};
  bytes_.append(piece).append(made_, 0, primary);
  pieces_.push_back(added);
  ++usedThisRound_;
  slots_[slot] = static_cast<std::uint32_t>(pieces_.size());
  Remember(slots_[slot]);
  // At most half full: most look-ups find their piece at the first slot.
  if (pieces_.size() * 2 > slots_.size()) Grow();
  return std::string_view(bytes_).substr(added.keyAt, added.keySize);
}

void PiecePrimaryKeys::Remember(std::uint32_t piece) {
  recent_[nextRecent_] = piece;
  nextRecent_ = (nextRecent_ + 1) % recent_.size();
}

void PiecePrimaryKeys::Grow() {
  slots_.assign(slots_.size() * 2, 0);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    const Piece& piece = pieces_[i];
    std::size_t slot = HashOf(std::string_view(bytes_).substr(piece.textAt, piece.textSize)) & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<std::uint32_t>(i + 1);
  }
}

void PiecePrimaryKeys::EndRound() {
  if (usedThisRound_ * 2 < pieces_.size()) {
    std::string().swap(bytes_);
    std::vector<Piece>().swap(pieces_);
    std::vector<std::uint32_t>().swap(slots_);
    recent_ = {};
  }
  ++round_;
  usedThisRound_ = 0;
}

}  // namespace zentalo::addressbook
