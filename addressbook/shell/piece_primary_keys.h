#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/shell/primary_key_order.h"
#include "addressbook/shell/uninitialized_vector.h"

namespace zentalo::addressbook {

class SortKeySource;

// Whether the blank at byte `blank` of `text` parts its primary key: the
// text's primary key is then the key of what stands before the blank, the
// blank's own and the key of what follows. So only where the characters on
// both sides take no weight from a neighbour: ASCII, and the letters of
// Latin, Greek, Cyrillic, Hebrew, Arabic, Chinese characters, kana (not
// the marks that repeat or lengthen the one before) and Hangul syllables.
// A combining mark after a blank, say, is weighed with it.
bool PartsPrimaryKey(std::string_view text, std::size_t blank);

// Primary keys of texts beyond ASCII put together from their pieces
// between parting blanks: a piece of ASCII from the table, any other piece
// from the collation, asked once per piece and kept from one sort to the
// next. A contact's entries repeat its names under every number and a
// rebuild repeats every name, while the system's keys cost microseconds
// apiece.
class PiecePrimaryKeys {
 public:
  // Appends `text`'s primary key, weighed as the collation `keys` does
  // (ASCII by `table`, its raw weights), to `key`.
  void Append(std::string_view text, const BytePrimaryWeights& table, const SortKeySource& keys,
              UninitializedVector<char>& key);
  // After the texts of one sort: the pieces kept are forgotten when fewer
  // than half of them were asked for since the last call, the names of an
  // address book that is gone.
  void EndRound();
  std::size_t PieceCount() const { return pieces_.size(); }

 private:
  struct Piece {
    std::uint32_t textAt;
    std::uint32_t keyAt;  // the text's bytes, then its key's, in bytes_
    std::uint16_t textSize;
    std::uint16_t keySize;
    std::uint32_t round;
  };
  // The key of a piece beyond ASCII, made when it is first asked for.
  std::string_view KeyOf(std::string_view piece, const SortKeySource& keys);
  void Remember(std::uint32_t piece);
  void Grow();

  std::string bytes_;
  std::vector<Piece> pieces_;
  // Open addressing: 1 + the index of a piece, 0 for a free slot.
  std::vector<std::uint32_t> slots_;
  // The pieces asked for last: a contact's entries repeat a few names.
  std::array<std::uint32_t, 8> recent_{};
  std::size_t nextRecent_ = 0;
  std::string made_;
  std::uint32_t round_ = 1;
  std::size_t usedThisRound_ = 0;
};

}  // namespace zentalo::addressbook
