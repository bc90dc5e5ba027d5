#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/shell/collated_order.h"
#include "addressbook/shell/search_entries.h"
#include "addressbook/shell/search_entry_list.h"

namespace zentalo::addressbook {

// How a sorted list box compares its strings: CompareString for its
// locale, ignoring case, on the UTF-16 of the UTF-8 text; and how its
// prefix search compares: character by character, ignoring case.
//
// A text of ASCII alone has its primary key put together from a table of
// each ASCII character's own, built once: a sort key from the system for
// each of half a million entries would cost most of a second. Text beyond
// ASCII has its keys from the system. Where the locale joins ASCII letters
// into one (a contraction), the table cannot stand for the text and every
// key comes from the system.
class ListBoxCollation : public EntryCollation, public SortKeySource {
 public:
  explicit ListBoxCollation(LCID locale);

  // The primary weights as the system's sort keys write them.
  std::string PrimaryKey(std::string_view text) const override;
  bool BeginsWith(std::string_view text, std::string_view prefix) const override;

  // The whole sort key: orders texts exactly as the box does.
  void AppendSortKey(std::string_view text, std::string& key) const override;
  // The tables of the ASCII characters' primary weights; none where they
  // cannot stand for the locale.
  const PrimaryTables* Tables() const { return fromTable_ ? &tables_ : nullptr; }
  LCID locale() const { return locale_; }

 private:
  // Each character's primary weights as one byte per weight: their rank
  // among all the weights of the table, from 2 on.
  bool RankWeights(const std::array<std::string, 256>& primary);

  LCID locale_;
  bool fromTable_ = false;
  PrimaryTables tables_;
};

// The order in which a sorted list box keeps the entries, ignoring case.
// Knowing it lets the search box show the entries in that order without
// the box sorting them.
//
// Returns the entries' indices in that order (of `built`: in the order
// they were built). Entries the box compares
// equal (the same text in another case, say) keep their array order.
std::vector<std::uint32_t> SortedListBoxOrder(const SearchEntryList& built, const ListBoxCollation& collation);
std::vector<std::uint32_t> SortedListBoxOrder(const std::vector<SearchEntry>& entries, LCID locale);

// The same, keeping its working room from one sort to the next: after an
// import every entry is sorted anew, and touching fresh memory costs more
// than the sort.
class ListBoxSorter {
 public:
  // `order` receives the order; the memory it holds is used again.
  void Sort(const SearchEntryList& built, const ListBoxCollation& collation, std::vector<std::uint32_t>& order);

 private:
  CollatedSorter sorter_;
};

// Puts the built entries from `firstBuilt` on into `list`, each where
// SortedListBoxOrder would have put it: by a binary search over the
// entries' whole sort keys, entries the box holds equal in contact order.
// The list must stand in that order already; each contact's entries must
// have been built together.
void InsertInListBoxOrder(SearchEntryList& list, std::size_t firstBuilt, const ListBoxCollation& collation);

}  // namespace zentalo::addressbook
