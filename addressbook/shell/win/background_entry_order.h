#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "addressbook/shell/search_entry_list.h"
#include "addressbook/shell/win/search_entry_order.h"

namespace zentalo::addressbook {

// Zentalo's own: the search entries of a large address book put in the
// box's order on a thread of their own, while the contact list loads and
// paints. The entries are built before the thread starts (the contacts may
// change once Start returns); the thread only sorts them, then posts
// `message` with the load's number as wParam to the box. The box's thread
// takes them with Take. One load is pending at most: a new Start or a
// Cancel drops the one before, and its thread frees what it held.
class BackgroundEntryOrder {
 public:
  struct Sorted {
    SearchEntryList entries;
    std::size_t contactCount = 0;
  };

  // Starts sorting `entries` (built from `contactCount` contacts) with a
  // copy of `collation`; false, with nothing pending, when no thread could
  // be started.
  bool Start(SearchEntryList entries, std::size_t contactCount, const ListBoxCollation& collation, HWND box,
             UINT message, std::uint64_t number);
  bool Pending() const { return pendingNumber_ != 0; }
  // The pending load's entries once `number` names it and they are sorted;
  // nothing otherwise (an older load's late message).
  std::optional<Sorted> Take(std::uint64_t number);
  void Cancel();

 private:
  struct Load;
  std::shared_ptr<Load> pending_;
  std::uint64_t pendingNumber_ = 0;
};

}  // namespace zentalo::addressbook
