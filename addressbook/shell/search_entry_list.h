#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/shell/search_entries.h"
#include "addressbook/shell/uninitialized_vector.h"

namespace zentalo::addressbook {

// How the search box compares its entries, for finding the entries a typed
// text begins without reading them all.
class EntryCollation {
 public:
  virtual ~EntryCollation() = default;
  // The first level of the box's order: bytes that order texts byte by
  // byte, a shorter run before a longer one it begins. A text that begins
  // with `prefix` (as BeginsWith decides) has a primary key that begins
  // with the primary key of `prefix`.
  virtual std::string PrimaryKey(std::string_view text) const = 0;
  // Whether `text` begins with `prefix` as the box's search compares them.
  virtual bool BeginsWith(std::string_view text, std::string_view prefix) const = 0;
};

// The search box's entries packed into one block of text with an offset
// and a contact index per entry, and their list order: the box draws only
// the rows on screen and answers for any entry from here.
class SearchEntryList {
 public:
  // Every contact's entries as BuildSearchEntries makes them, contacts in
  // array order, without a string apiece; then put in list order by
  // SetOrder. The previous entries' memory is written again.
  void Build(const std::vector<Person>& contacts);
  // The built entries' texts, in the order they were built.
  std::size_t BuiltCount() const { return contacts_.size(); }
  std::string_view BuiltText(std::size_t built) const {
    return std::string_view(text_.data() + starts_[built], starts_[built + 1] - starts_[built]);
  }
  // Every built text back to back, in the order they were built.
  std::string_view AllText() const { return std::string_view(text_.data(), text_.size()); }
  // `order`: indices of built entries, in list order.
  void SetOrder(std::vector<std::uint32_t> order) { order_ = std::move(order); }
  // Takes the order out, the list left empty: its memory can hold the next.
  std::vector<std::uint32_t> TakeOrder() { return std::move(order_); }
  // One contact changed, without building every entry anew:
  // Takes `contact`'s entries out of the list (they stay built, unused);
  // with `shiftLater`, every later contact's index drops by one, as when
  // the contact left the array.
  void RemoveContact(std::uint32_t contact, bool shiftLater);
  // Builds `person`'s entries as contact `contact` after the built ones,
  // not yet in the list; returns the first new built entry.
  std::size_t AppendBuilt(const Person& person, std::uint32_t contact);
  // Puts built entry `built` at list position `position`.
  void InsertInOrder(int position, std::uint32_t built);
  std::uint32_t BuiltAt(int entry) const { return order_[static_cast<std::size_t>(entry)]; }
  std::uint32_t BuiltContact(std::size_t built) const { return contacts_[built]; }
  // Built entries taken out of the list.
  std::size_t UnusedCount() const { return BuiltCount() - order_.size(); }

  // Takes `entries` in `order` (indices into `entries`, in list order).
  void Assign(const std::vector<SearchEntry>& entries, const std::vector<std::uint32_t>& order);
  void Clear();

  int Count() const { return static_cast<int>(order_.size()); }
  // Empty, and 0, for an entry that is not there.
  std::string_view Text(int entry) const;
  std::uint32_t ContactIndex(int entry) const;
  // What the list holds in memory.
  std::size_t Bytes() const;

  // As a sorted list box's prefix search: the first entry after `start`
  // (-1: from the top), going round to the top, that begins with `prefix`;
  // an entry that begins with "[" or "[-" and then `prefix` counts too.
  // -1 for an empty prefix or when none does. The entries must stand in
  // the order of `collation`'s primary keys.
  int FindPrefix(std::string_view prefix, int start, const EntryCollation& collation) const;

 private:
  // The first entry from `from` on that begins with `pattern`, or -1: a
  // binary search for the entries whose primary key begins with that of
  // `pattern`, then a walk through them.
  int FindFrom(std::string_view pattern, int from, const EntryCollation& collation) const;

  // Packs one entry's text after the built ones.
  void AppendText(std::string_view variant, std::string_view tag, std::string_view number);

  // The contact index of a built entry no longer in the list.
  static constexpr std::uint32_t kRemoved = 0xFFFFFFFFu;

  UninitializedVector<char> text_;
  std::vector<std::uint32_t> starts_;  // Count() + 1 offsets into text_
  std::vector<std::uint32_t> contacts_;
  std::vector<std::uint32_t> order_;
};

}  // namespace zentalo::addressbook
