#include "addressbook/listctrl/list_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace zentalo::addressbook;

TEST(ListRules, DropPositionFollowsTheRecordedSpans) {
  const std::vector<int> widths{40, 100, 60};
  struct Case {
    int x;
    int drop;
  } cases[] = {{-5, 0}, {0, 0}, {39, 0}, {40, 1}, {139, 1}, {140, 2}, {199, 2}, {200, 3}, {5000, 3}};
  for (const Case& c : cases) EXPECT_EQ(DropPositionAt(c.x, widths), c.drop) << c.x;
  EXPECT_EQ(DropPositionAt(10, {}), 0);
}

// Columns named by letters; "A" is the lead column.
std::string Moved(int source, int drop) {
  std::vector<char> columns{'A', 'B', 'C', 'D', 'E'};
  if (DropMovesColumn(source, drop)) ApplyColumnMove(columns, PlanColumnMove(source, drop));
  return std::string(columns.begin(), columns.end());
}

TEST(ListRules, ColumnMoves) {
  struct Case {
    int source, drop;
    const char* order;
  } cases[] = {
      {3, 1, "ADBCE"},  // left
      {1, 4, "ACDBE"},  // right: in front of the item dropped on
      {1, 5, "ACDEB"},  // past the last item
      {2, 2, "ABCDE"},  // onto itself
      {2, 3, "ABCDE"},  // onto the position right after itself
      {0, 3, "ABCDE"},  // the lead column never moves
      {3, 0, "ADBCE"},  // nothing goes in front of the lead column
      {1, 0, "ABCDE"},  // ... so a drop there may be no move at all
  };
  for (const Case& c : cases) EXPECT_EQ(Moved(c.source, c.drop), c.order) << c.source << "->" << c.drop;
}

TEST(ListRules, SortedMarkStaysOnItsColumn) {
  // For every move and every sorted position, the mark lands where the
  // sorted column itself lands.
  for (int source = 0; source < 5; ++source) {
    for (int drop = 0; drop <= 5; ++drop) {
      for (int sorted = 0; sorted < 5; ++sorted) {
        std::vector<int> columns{0, 1, 2, 3, 4};
        ApplyColumnMove(columns, PlanColumnMove(source, drop));
        const int expected = static_cast<int>(std::find(columns.begin(), columns.end(), sorted) - columns.begin());
        EXPECT_EQ(SortedPositionAfterMove(sorted, source, drop), expected) << source << "->" << drop << " " << sorted;
      }
    }
  }
  EXPECT_EQ(SortedPositionAfterMove(-1, 3, 1), -1);
}

TEST(ListRules, WidthsTipsAndFocus) {
  EXPECT_FALSE(WidthChangeAllowed(1, 10));
  EXPECT_FALSE(WidthChangeAllowed(1, 15));
  EXPECT_TRUE(WidthChangeAllowed(1, 16));
  EXPECT_TRUE(WidthChangeAllowed(0, 4));

  // Margin 5: a cell of width w + 13 fits its text exactly.
  EXPECT_FALSE(CellNeedsTip(100, 5, 87));
  EXPECT_TRUE(CellNeedsTip(100, 5, 88));

  EXPECT_EQ(MoveFocusColumn(-1, +1, 3), 0);
  EXPECT_EQ(MoveFocusColumn(0, -1, 3), 0);
  EXPECT_EQ(MoveFocusColumn(2, +1, 3), 2);
  EXPECT_EQ(MoveFocusColumn(1, -1, 3), 0);
  EXPECT_EQ(MoveFocusColumn(1, +1, 0), -1);
}

}  // namespace
