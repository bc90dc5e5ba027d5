#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "addressbook/shell/search_entries.h"

namespace zentalo::addressbook {

// The order in which a sorted list box keeps its strings: the box compares
// them with CompareString for its locale, ignoring case. Knowing it lets
// the whole search box be filled in that order, each entry appended at the
// end, instead of searching the place of every entry among those already
// in and moving the rest up.
//
// Returns the entries' indices in that order. Entries the box compares
// equal (the same text in another case, say) keep their array order.
std::vector<std::uint32_t> SortedListBoxOrder(const std::vector<SearchEntry>& entries, LCID locale);

}  // namespace zentalo::addressbook
