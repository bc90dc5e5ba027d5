#pragma once

#include <vector>

// The list control's rules that need no window: where a dragged column
// lands, how a column moves, when a cell needs its tooltip and where the
// focus cell goes. Positions are display positions from 0; position 0 is
// the lead column, which never moves.
namespace zentalo::addressbook {

// The drop position under the pointer's x while a header item is dragged:
// the item whose span (from the widths recorded at drag start) contains x.
// Left of 0 gives 0, beyond the last item the item count.
int DropPositionAt(int x, const std::vector<int>& widths);

// Whether dropping the dragged item `source` at `drop` changes anything:
// not onto itself, nor onto the position right after it.
bool DropMovesColumn(int source, int drop);

// What moving column `source` to `drop` does to the columns: the copy is
// inserted at `insertAt` (before the item that stood there), then the
// original, which then stands at `removeFrom`, is deleted. `moves` is false
// when nothing happens (the lead column, equal positions).
struct ColumnMove {
  bool moves = false;
  int source = 0;
  int insertAt = 0;
  int removeFrom = 0;
};
ColumnMove PlanColumnMove(int source, int drop);

// The display order after such a move, for tests and for keeping per-
// position data in step with the list view.
template <class T>
void ApplyColumnMove(std::vector<T>& columns, const ColumnMove& move) {
  if (!move.moves) return;
  const T copy = columns[static_cast<std::size_t>(move.source)];
  columns.insert(columns.begin() + move.insertAt, copy);
  columns.erase(columns.begin() + move.removeFrom);
}

// Where the sorted column stands after a move from `source` to `drop`, so
// that its mark stays on it; -1 stays -1.
int SortedPositionAfterMove(int sorted, int source, int drop);

// A header width change the user may make: the lead column may take any
// width; every other column keeps at least 16 pixels.
bool WidthChangeAllowed(int position, int newWidth);

// A cell's text is clipped, and so gets its tooltip, when the room inside
// the margins is less than the text's width plus 3.
bool CellNeedsTip(int cellWidth, int margin, int textWidth);

// The focus column after the left (-1) or right (+1) arrow: one step,
// no wrap, within 0 .. count - 1; -1 stays -1 when there are no columns.
int MoveFocusColumn(int focus, int step, int count);

}  // namespace zentalo::addressbook
