/*
 * Plain arithmetic on display positions and pixel widths, with no state kept between calls.
 * PlanColumnMove decides how a column moves, and SortedPositionAfterMove derives the mark's place
 * from that same plan, so the two cannot disagree.
 */
#include "addressbook/listctrl/list_rules.h"

namespace zentalo::addressbook {

int DropPositionAt(int x, const std::vector<int>& widths) {
  if (x < 0) return 0;
  int left = 0;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const int right = left + widths[i];
    // Spans are half-open: with widths 50 and 30, x = 50 gives 1 and x = 80 gives 2. A zero-width
    // item is never hit.
    if (x >= left && x < right) return static_cast<int>(i);
    left = right;
  }
  return static_cast<int>(widths.size());
}

bool DropMovesColumn(int source, int drop) { return drop != source && drop != source + 1; }

// In A B C D, source 1 and drop 3 insert B before D and then remove position 1, giving A C B D.
ColumnMove PlanColumnMove(int source, int drop) {
  ColumnMove move;
  if (source <= 0) return move;  // the lead column stays first
  if (drop == 0) drop = 1;
  if (drop == source) return move;
  move.moves = true;
  move.source = source;
  move.insertAt = drop;
  // The copy in front of the original pushes it one place to the right.
  move.removeFrom = drop < source ? source + 1 : source;
  return move;
}

int SortedPositionAfterMove(int sorted, int source, int drop) {
  const ColumnMove move = PlanColumnMove(source, drop);
  if (sorted < 0 || !move.moves) return sorted;
  // On a move to the right, deleting the original pulls the copy back by one: source 1 and drop 3
  // end at 2.
  if (sorted == source) return move.insertAt < source ? move.insertAt : move.insertAt - 1;
  // The columns between the two places shift by one towards the source.
  if (move.insertAt < source && sorted >= move.insertAt && sorted < source) return sorted + 1;
  if (move.insertAt > source && sorted > source && sorted < move.insertAt) return sorted - 1;
  return sorted;
}

bool WidthChangeAllowed(int position, int newWidth) { return position == 0 || newWidth > 15; }

bool CellNeedsTip(int cellWidth, int margin, int textWidth) { return cellWidth - 2 * margin < textWidth + 3; }

int MoveFocusColumn(int focus, int step, int count) {
  if (count <= 0) return -1;
  int next = focus + step;
  if (next < 0) next = 0;
  if (next > count - 1) next = count - 1;
  return next;
}

}  // namespace zentalo::addressbook
